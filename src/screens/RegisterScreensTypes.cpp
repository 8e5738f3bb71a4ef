#include "screens/RegisterScreensTypes.h"

#include "screens/Tutorial.h"

namespace tl {

void RegisterScreensTypes() { TypeRegistry::Global().Add<Tutorial>("Tutorial"); }

} // namespace tl
