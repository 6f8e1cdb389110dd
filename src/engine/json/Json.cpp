/*
 * Keeps the nlohmann parser behind opaque pointers and callbacks, which the templates of the
 * header call. ParseDocument and WriteDocument hold the document on their stack and lend its root
 * to a callback, so no node may be kept after that callback returns. An InNode without a value
 * yields empty nodes and failed reads, which lets lookups be chained without tests.
 */
#include "engine/json/Json.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>

namespace Velkaro::Engine::JsonDetail
{

namespace
{

using Json = nlohmann::ordered_json;

const Json* Value(const void* value)
{
    return static_cast<const Json*>(value);
}
// Dereferences, unlike the const form, so an OutNode must not hold a null pointer.
Json& Value(void* value)
{
    return *static_cast<Json*>(value);
}

// A whole number that fits Int: an integer, a float without fraction, or true and false as 1 and 0.
template <class Int>
std::optional<Int> WholeNumber(const Json* value)
{
    using Limits = std::numeric_limits<Int>;
    if (!value)
        return std::nullopt;
    if (value->is_boolean())
        return Int(value->get<bool>() ? 1 : 0);
    // Comes before is_number_integer, which is true for unsigned values too: from 2^63 up they
    // would turn negative as int64.
    if (value->is_number_unsigned())
    {
        const auto number = value->get<std::uint64_t>();
        // For example, 3000000000 is no value for an int but fits a qint64.
        return number <= std::uint64_t(Limits::max()) ? std::optional<Int>(Int(number)) : std::nullopt;
    }
    if (value->is_number_integer())
    {
        const auto number = value->get<std::int64_t>();
        return number >= Limits::min() && number <= Limits::max() ? std::optional<Int>(Int(number)) : std::nullopt;
    }
    if (value->is_number_float())
    {
        // Beyond 2^53 a double is no longer exact: an integer too long for 64 bits arrives as one, and
        // must not read as the nearest bound.
        constexpr double ExactLimit = 9007199254740992.0;
        const double number = value->get<double>();
        // 3.0 reads as 3, and 2.5 gives nothing. The range is tested before the cast, which would
        // be undefined outside it. For qint64 the upper bound rounds up to 2^63 as a double, so
        // ExactLimit is what keeps the cast in range.
        if (std::trunc(number) == number && std::abs(number) <= ExactLimit && number >= double(Limits::min()) &&
            number <= double(Limits::max()))
            return Int(number);
    }
    return std::nullopt;
}

} // namespace

bool InNode::IsObject() const
{
    return _value && Value(_value)->is_object();
}
bool InNode::IsArray() const
{
    return _value && Value(_value)->is_array();
}

InNode InNode::Member(std::string_view key) const
{
    if (!IsObject())
        return {};
    // Iterates by reference, as the node returned points at the member inside the document. The
    // cost grows with the number of members.
    for (const auto& [name, member] : Value(_value)->get_ref<const Json::object_t&>())
        if (name == key)
            return InNode(&member);
    return {};
}

std::size_t InNode::Size() const
{
    return IsArray() ? Value(_value)->size() : 0;
}

InNode InNode::Element(std::size_t index) const
{
    // Size is 0 for anything but an array, so this test also covers absent nodes and other kinds.
    if (index >= Size())
        return {};
    return InNode(&Value(_value)->get_ref<const Json::array_t&>()[index]);
}

bool InNode::Read(bool& target) const
{
    // Strict in this direction: 1 does not read as true, though true reads as 1 into an int.
    if (!_value || !Value(_value)->is_boolean())
        return false;
    target = Value(_value)->get<bool>();
    return true;
}

bool InNode::Read(int& target) const
{
    const auto number = WholeNumber<int>(Value(_value));
    if (number)
        target = *number;
    return number.has_value();
}

bool InNode::Read(qint64& target) const
{
    const auto number = WholeNumber<qint64>(Value(_value));
    if (number)
        target = *number;
    return number.has_value();
}

bool InNode::Read(double& target) const
{
    // Integers count as well, so 3 reads as 3.0; true and false do not.
    if (!_value || !Value(_value)->is_number())
        return false;
    target = Value(_value)->get<double>();
    return true;
}

bool InNode::Read(QString& target) const
{
    if (!_value)
        return false;
    const Json& value = *Value(_value);
    if (value.is_string())
    {
        const auto& text = value.get_ref<const std::string&>();
        target = QString::fromUtf8(text.data(), qsizetype(text.size()));
        return true;
    }
    if (value.is_number())
    {
        // The number is printed anew, not copied from the source: 1.50 reads as "1.5".
        target = QString::fromStdString(value.dump());
        return true;
    }
    return false;
}

OutNode OutNode::AddMember(std::string_view key) const
{
    Json& value = Value(_value);
    // Whatever else the value held is lost. A record without fields never gets here and stays
    // null.
    if (!value.is_object())
        value = Json::object();
    // A repeated key gives its existing value. ordered_json stores members in a vector, which may
    // move them as it grows; hence the short validity of the node.
    return OutNode(&value[std::string(key)], _nullTextAsEmpty);
}

void OutNode::MakeArray() const
{
    // Done even when no element follows, so that an empty vector becomes [] and not null.
    Value(_value) = Json::array();
}

OutNode OutNode::AddElement() const
{
    Json& value = Value(_value);
    value.push_back(nullptr);
    return OutNode(&value.back(), _nullTextAsEmpty);
}

void OutNode::Write(bool value) const
{
    Value(_value) = value;
}
void OutNode::Write(int value) const
{
    Value(_value) = value;
}
void OutNode::Write(qint64 value) const
{
    Value(_value) = value;
}
void OutNode::Write(double value) const
{
    Value(_value) = value;
}

void OutNode::Write(const QString& value) const
{
    // An empty but non-null text is written as "" in either mode.
    if (value.isNull() && !_nullTextAsEmpty)
        Value(_value) = nullptr;
    else
        Value(_value) = value.toStdString();
}

bool ParseDocument(QByteArrayView text, QString* error, void (*read)(InNode root, void* context), void* context)
{
    Json root;
    try
    {
        root = Json::parse(text.data(), text.data() + text.size());
    }
    catch (const Json::parse_error& failure)
    {
        if (error)
            *error = QStringLiteral("The text is not JSON (byte %1).").arg(failure.byte);
        return false;
    }
    catch (const Json::exception&)
    {
        // parse_error derives from exception and is therefore caught first; what arrives here is a
        // number such as 1e999, too large for a double.
        if (error)
            *error = QStringLiteral("The text is not JSON (a number out of range).");
        return false;
    }
    // Stands outside the try block, so an exception thrown by read is not reported as bad JSON.
    read(InNode(&root), context);
    return true;
}

QByteArray WriteDocument(void (*write)(OutNode root, const void* context), const void* context, NullText nullText)
{
    Json root;
    write(OutNode(&root, nullText == NullText::AsEmpty), context);
    // Compact, with non-ASCII text left as UTF-8. Invalid UTF-8 becomes U+FFFD, where the default
    // handler would throw.
    const std::string text = root.dump(-1, ' ', false, Json::error_handler_t::replace);
    return QByteArray(text.data(), qsizetype(text.size()));
}

} // namespace Velkaro::Engine::JsonDetail
