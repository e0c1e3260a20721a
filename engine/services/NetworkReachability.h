#pragma once
// Whether the device can reach the network, and over what (as phones report it).
namespace engine {

enum class NetworkReachability { NotReachable, ReachableViaCarrier, ReachableViaLocalArea };

}  // namespace engine
