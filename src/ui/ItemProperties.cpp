/*
 * Reads each remaining property from the source through its meta-object and writes it to the
 * target's property of the same name.
 */
#include "ui/ItemProperties.h"

#include <QMetaProperty>

#include <algorithm>

namespace Velkaro::UI
{

void CopyItemProperties(const QQuickItem& from, QQuickItem& to, std::initializer_list<QByteArrayView> skip)
{
    const QMetaObject* source = from.metaObject();
    const QMetaObject* target = to.metaObject();
    // Starting past QQuickItem's own count leaves position, size and visibility alone.
    for (int index = QQuickItem::staticMetaObject.propertyCount(); index < source->propertyCount(); ++index)
    {
        const QMetaProperty property = source->property(index);
        const QByteArrayView name(property.name());
        if (!property.isReadable() || !property.isWritable() ||
            (property.metaType().flags() & QMetaType::PointerToQObject) || std::ranges::find(skip, name) != skip.end())
            continue;
        // Found by name, as the property may have another index in the target's type; one it lacks
        // is passed over.
        const int targetIndex = target->indexOfProperty(property.name());
        if (targetIndex < 0 || !target->property(targetIndex).isWritable())
            continue;
        target->property(targetIndex).write(&to, property.read(&from));
    }
}

} // namespace Velkaro::UI
