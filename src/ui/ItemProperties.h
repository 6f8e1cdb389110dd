#pragma once
// Copying the look of one Qt Quick item onto another of the same type: the writable properties that
// its own type declares beyond those of every item (colour, font, alignment, padding, ...), by name.
// References to other objects are not copied.

#include <QByteArrayView>
#include <QQuickItem>

#include <initializer_list>

namespace Velkaro::UI
{

void CopyItemProperties(const QQuickItem& from, QQuickItem& to, std::initializer_list<QByteArrayView> skip = {});

} // namespace Velkaro::UI
