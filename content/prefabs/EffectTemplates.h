#pragma once
// The templates of every pooled visual effect, built in code from a few particle looks
// (sparks, blood burst, blood splat, explosion, fire, frost, smoke, beam with a hit glow).
// Each is registered as "Effects/<EffectName>".
#include <string>

#include "frame/EffectName.h"

class EffectPooling;

namespace content {

std::string EffectTemplateKey(EffectName name);
// Registers the template of every EffectName value.
void RegisterEffects();
// Gives the pool a template for every EffectName value (run before the pool wakes).
void FillEffectTemplates(EffectPooling& pool);

}  // namespace content
