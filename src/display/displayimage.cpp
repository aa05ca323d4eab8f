#include "display/displayimage.h"

namespace vkt {

DisplayImage::DisplayImage() : m_image(kWidth, kHeight, QImage::Format_RGB888) { fillFrame(); }

void DisplayImage::fillFrame() { m_image.fill(m_frame); }

}  // namespace vkt
