/*
 * Copies the stored clip rectangle out of the picture sheet on request.
 */
#include "ui/pictureclip.h"

#include <stdexcept>

namespace ui {

void PictureClip::setClip(int x, int y, int width, int height)
{
    clip_ = QRect(x, y, width, height);
}

QImage PictureClip::clip() const
{
    // An empty clip, such as the unset default rectangle, throws too.
    if (clip_.isEmpty() || !sheet_.rect().contains(clip_))
        throw std::out_of_range("clip rectangle outside the picture sheet");
    return sheet_.copy(clip_);
}

} // namespace ui
