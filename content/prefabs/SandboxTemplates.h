#pragma once
// The templates of the sandbox objects that are built so far: builder objects (crates,
// planks, barrels, balls) and grid blocks, each a physics body in its spawn container,
// registered as "Sandbox/Builder/<name>" and "Sandbox/Block/<name>".
namespace content {

void RegisterSandboxTemplates();

}  // namespace content
