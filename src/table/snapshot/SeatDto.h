#pragma once
// The wire record of one seat. In the snapshot text a seat is the row "i,r,o,a,name,avatar", with its
// texts cleaned of the text's separators and without the user id; the JSON form uses the field names.

#include "table/snapshot/TableSeatState.h"

#include <QString>
#include <QStringView>

#include <optional>

namespace Velkaro::OstrelTable
{

namespace PayloadText
{
class TextBuilder;
}

struct SeatDto
{
    int i = 0;      // seatIndex
    QString n;      // displayName
    QString u;      // userId of a Human or Disconnected seat; never written into the text
    QString av;     // avatarKey
    int r = 0;      // playerRefId
    int o = 0;      // occupantType, unchecked
    bool a = false; // isAutoControlled

    static void Fields(auto& self, auto& v)
    {
        v("i", self.i);
        v("n", self.n);
        v("u", self.u);
        v("av", self.av);
        v("r", self.r);
        v("o", self.o);
        v("a", self.a);
    }

    static SeatDto From(const Table::TableSeatState& seat);
    Table::TableSeatState ToSeatState() const;

    QString ToPayload() const;
    void AppendPayload(PayloadText::TextBuilder& text) const;
    qsizetype MaxPayloadLength() const;
    // Name cut to the byte budget, no user id, and the avatar as its network key or left out.
    SeatDto ToCompactCopy(int maxNameUtf8Bytes, bool omitAvatar) const;
    // Nothing for a blank row or one of fewer than five parts.
    static std::optional<SeatDto> FromPayload(QStringView row);

    // A blank text becomes the empty one; otherwise "|", ";" and "," become blanks and the ends are
    // trimmed of white space.
    static QString Clean(QStringView text);
    // The longest start of text within maxUtf8Bytes, never half of a surrogate pair.
    static QString TruncateUtf8(const QString& text, int maxUtf8Bytes);

    bool operator==(const SeatDto&) const = default;
};

} // namespace Velkaro::OstrelTable
