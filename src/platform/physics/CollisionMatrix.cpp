/*
 * Writes both halves of a layer pair so the table stays symmetric; layer numbers wrap, so 33 means
 * 1.
 */
#include "platform/physics/CollisionMatrix.h"

namespace tl {

void CollisionMatrix::SetCollides(int a, int b, bool collides) {
    a &= 31;
    b &= 31;
    if (collides) {
        _masks[a] |= 1u << b;
        _masks[b] |= 1u << a;
    } else {
        _masks[a] &= ~(1u << b);
        _masks[b] &= ~(1u << a);
    }
}

} // namespace tl
