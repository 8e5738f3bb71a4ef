#pragma once
// Sets an entering enemy on fire.

#include "traps/HitHandler.h"

namespace tl {

class Burner : public HitHandler {
public:
    static void Reflect(TypeBuilder<Burner>& t) {}

protected:
    void Hit(Enemy& enemy) override;
};

} // namespace tl
