/*
 * Keeps alpha within [0, 1], catching NaN before std::clamp passes it through.
 */
#include "TextureMaterial.h"

#include <algorithm>
#include <cmath>

namespace kit {

void TextureMaterial::setAlpha(double a) { alpha_ = std::isnan(a) ? 0 : std::clamp(a, 0.0, 1.0); }

} // namespace kit
