#pragma once
// One picture of everything written, for a person to look over: the 52 faces, a hand as it is held,
// a few faces at full size, the back, the backgrounds and the portraits.

#include "AssetFolder.h"

#include <QImage>

namespace Quenzal::AssetGen
{

QImage ContactSheet(const AssetFolder& folder);

} // namespace Quenzal::AssetGen
