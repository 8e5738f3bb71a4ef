/*
 * Sends the money icons found under this object to the target and starts the wallet's count once
 * per flight. OnStart gives each icon its target, radius and curves and listens for its landing.
 * PullMoney then launches them, and the first OnPulled starts the accrual while later ones return
 * early.
 */
#include "screens/MoneyPuller.h"

#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "screens/PullableMoney.h"
#include "screens/WalletController.h"

#include <nlohmann/json.hpp>

namespace tl {

void MoneyPuller::Reflect(TypeBuilder<MoneyPuller>& t) {
    t.Field("_canvas", &MoneyPuller::_canvas)
        .Required()
        .Field("_target", &MoneyPuller::_target)
        .Required()
        .Field("_origin", &MoneyPuller::_origin)
        .Required()
        .Field("_spreadRadiusInPercents", &MoneyPuller::_spreadRadiusInPercents)
        .Range(0, 1)
        .Field("_minDuration", &MoneyPuller::_minDuration)
        .Min(0)
        .Field("_maxDuration", &MoneyPuller::_maxDuration)
        .Min(0)
        .Field("_moveToTargetCurve", &MoneyPuller::_moveToTargetCurve)
        .Field("_spreadCurve", &MoneyPuller::_spreadCurve)
        .Field("_gatheringToTargetCurve", &MoneyPuller::_gatheringToTargetCurve)
        .Field("_wallet", &MoneyPuller::_wallet)
        .Required()
        .Method("PullMoney", &MoneyPuller::PullMoney);
}

void MoneyPuller::OnStart() {
    // The screen width in canvas units is the canvas area's width.
    _radius = _spreadRadiusInPercents * _canvas->Area().Size().x;
    std::vector<PullableMoney*> icons;
    Object().FindAllInSubtree<PullableMoney>(icons, true);
    _pullableMoney.assign(icons.begin(), icons.end());
    // Measured once, at start, and handed to the icons; the origin is measured again on each
    // PullMoney.
    const glm::vec2 target = CanvasPosition(*_target);
    for (PullableMoney* icon : icons) {
        icon->Initialize(target, _radius, _moveToTargetCurve, _spreadCurve, _gatheringToTargetCurve);
        icon->Pulled.Add(this, &MoneyPuller::OnPulled);
    }
}

void MoneyPuller::OnDestroy() {
    for (auto& ref : _pullableMoney)
        if (PullableMoney* icon = ref.Get()) icon->Pulled.Remove(this, &MoneyPuller::OnPulled);
}

glm::vec2 MoneyPuller::CanvasPosition(const UiRect& rect) const {
    const UiBox box = rect.CanvasBox();
    // The pivot's place inside the box: min (100, 200), size (50, 20) and pivot (0.5, 0.5) give
    // (125, 210).
    return box.min + box.Size() * rect.Pivot();
}

void MoneyPuller::PullMoney() {
    // Reset before the icons leave, so the first landing of this flight counts. The flag begins as
    // true, so a landing before any flight starts no accrual.
    _accrualed = false;
    const glm::vec2 origin = CanvasPosition(*_origin);
    Random& random = GetEngine().Rng();
    // Each icon draws its own duration, which spreads the landings out.
    for (auto& ref : _pullableMoney)
        if (PullableMoney* icon = ref.Get()) icon->Pull(origin, random.Range(_minDuration, _maxDuration));
    GetEngine().Events().Emit("money_flight", {{"icons", _pullableMoney.size()}});
}

void MoneyPuller::OnPulled() {
    if (_accrualed) return;
    _wallet->StartAccrual();
    _accrualed = true;
}

} // namespace tl
