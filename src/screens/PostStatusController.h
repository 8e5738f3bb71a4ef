#pragma once
// The row of post icons: one icon switched on per post of the level, filled one by one from the
// first as traps are set, shown with the first card offer and hidden at the end of the level.

#include "platform/scene/Component.h"
#include "platform/scene/TypeRegistry.h"

#include <vector>

namespace tl {

class AppearController;
class Icon;

class PostStatusController : public Component {
public:
    void InitPostsCount(int count);
    void IncreaseEnabledPostsIcons();

    static void Reflect(TypeBuilder<PostStatusController>& t);

protected:
    void OnStart() override;
    void OnDestroy() override;

private:
    void OnTrapTypeSelectionStart();
    void OnLevelEnd();

    Ref<AppearController> _appearer;
    std::vector<Ref<Icon>> _icons;
    int _nextIndex = 0;
    bool _firstEnabling = true;
};

} // namespace tl
