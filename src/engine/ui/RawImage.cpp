/*
 * Stretches the chosen texture region over the object's whole rectangle as one quad.
 */
#include "engine/ui/RawImage.h"

#include "engine/ui/UiFrame.h"

namespace eng {

void RawImage::populate(const UiFrame& frame, float groupAlpha, DrawList2D& out) {
    pushRect(out, frame, frame.rect, uvRect, drawColor(groupAlpha), texture);
}

}  // namespace eng
