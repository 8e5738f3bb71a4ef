#pragma once
// Registers the component types of the publisher services layer.

namespace tl {

void RegisterServicesTypes();

} // namespace tl
