#pragma once
// The one JSON reader and writer. A record lists its fields once, for reading and writing alike:
//
//     struct SeatDto {
//         int i = 0;
//         QString n;
//         static void Fields(auto& self, auto& v) { v("i", self.i); v("n", self.n); }
//     };
//
// Field types: bool, int, qint64, double, QString, std::optional<T>, std::vector<T> of these, and
// nested records. Reading is lenient, so that an older or newer peer never breaks a reply:
//   - an absent key, null or a value of the wrong type keeps the field's default;
//   - a number reads into a text field as its decimal text, true and false into an int field as 1 and 0;
//   - an integer that does not fit its field is no value (the default stays), never wrapped; a float
//     reads into an integer field only when it is whole and exact (within 2^53);
//   - an optional field holds a value only when its key holds a readable one;
//   - array elements that are null or of the wrong type are left out.
// Writing gives the keys in declaration order; a null text and an empty optional are written as null,
// or, with NullText::AsEmpty, a null text as "" (for peers that want every text field to be a string).
// The parser stays inside Json.cpp, so this header costs its includers nothing.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <concepts>
#include <cstddef>
#include <optional>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace Velkaro::Engine
{

enum class NullText
{
    AsNull,
    AsEmpty,
};

namespace JsonDetail
{

// A value of a parsed document, or none. Valid while the document lives.
class InNode
{
public:
    InNode() = default;
    explicit InNode(const void* value) : _value(value) {}

    bool IsObject() const;
    bool IsArray() const;
    // None unless this is an object that holds the key.
    InNode Member(std::string_view key) const;
    // The elements of an array; 0 for anything else.
    std::size_t Size() const;
    InNode Element(std::size_t index) const;

    // Each gives false and leaves target alone when the value is absent, null, of another type or out
    // of the target's range.
    bool Read(bool& target) const;
    bool Read(int& target) const;
    bool Read(qint64& target) const;
    bool Read(double& target) const;
    bool Read(QString& target) const;

private:
    const void* _value = nullptr;
};

// A value of a document being written; starts as null.
class OutNode
{
public:
    explicit OutNode(void* value, bool nullTextAsEmpty = false) : _value(value), _nullTextAsEmpty(nullTextAsEmpty) {}

    // Makes this an object, adds the key with a null value, and gives that value. The node stays valid
    // until the next member is added, so a member is written whole before the next one.
    OutNode AddMember(std::string_view key) const;
    void MakeArray() const;
    // Appends a null element to an array, with the same validity as AddMember.
    OutNode AddElement() const;

    void Write(bool value) const;
    void Write(int value) const;
    void Write(qint64 value) const;
    void Write(double value) const;
    void Write(const QString& value) const; // a null text is written as null, or as "" when so made

private:
    void* _value = nullptr;
    bool _nullTextAsEmpty = false;
};

struct AnyField
{
    template <class T>
    void operator()(std::string_view, T&) const;
};

} // namespace JsonDetail

template <class T>
concept JsonRecord = std::is_class_v<T> && requires(T& record, JsonDetail::AnyField& visitor)
{
    T::Fields(record, visitor);
};

namespace JsonDetail
{

template <class T>
struct IsOptional : std::false_type
{
};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type
{
};

template <class T>
struct IsVector : std::false_type
{
};
template <class T>
struct IsVector<std::vector<T>> : std::true_type
{
};

// Reads node into target; false when it held nothing readable (target is then unchanged).
template <class T>
bool ReadValue(InNode node, T& target)
{
    if constexpr (IsOptional<T>::value)
    {
        typename T::value_type value{};
        if (!ReadValue(node, value))
            return false;
        target = std::move(value);
        return true;
    }
    else if constexpr (IsVector<T>::value)
    {
        if (!node.IsArray())
            return false;
        T elements;
        elements.reserve(node.Size());
        for (std::size_t index = 0; index < node.Size(); ++index)
        {
            typename T::value_type element{};
            if (ReadValue(node.Element(index), element))
                elements.push_back(std::move(element));
        }
        target = std::move(elements);
        return true;
    }
    else if constexpr (JsonRecord<T>)
    {
        if (!node.IsObject())
            return false;
        auto visitor = [&node](std::string_view key, auto& field) { ReadValue(node.Member(key), field); };
        T::Fields(target, visitor);
        return true;
    }
    else
    {
        return node.Read(target);
    }
}

template <class T>
void WriteValue(OutNode node, const T& value)
{
    if constexpr (IsOptional<T>::value)
    {
        if (value)
            WriteValue(node, *value);
    }
    else if constexpr (IsVector<T>::value)
    {
        node.MakeArray();
        for (const auto& element : value)
            WriteValue(node.AddElement(), element);
    }
    else if constexpr (JsonRecord<T>)
    {
        auto visitor = [&node](std::string_view key, const auto& field) { WriteValue(node.AddMember(key), field); };
        T::Fields(value, visitor);
    }
    else
    {
        node.Write(value);
    }
}

// Parses text and hands its root to read; false with error set when the text is not JSON. The error
// names the position only, never the text, which may hold a token.
bool ParseDocument(QByteArrayView text, QString* error, void (*read)(InNode root, void* context), void* context);
QByteArray WriteDocument(void (*write)(OutNode root, const void* context), const void* context,
                         NullText nullText = NullText::AsNull);

} // namespace JsonDetail

// The record of a JSON text, or nothing with error set when the text is not JSON or its root is not
// of the record's kind (an object for a record, an array for a vector).
template <class T>
std::optional<T> ReadJson(QByteArrayView text, QString* error = nullptr)
{
    struct Context
    {
        std::optional<T> result;
    } context;
    auto read = [](JsonDetail::InNode root, void* opaque) {
        auto& result = static_cast<Context*>(opaque)->result;
        result.emplace();
        if (!JsonDetail::ReadValue(root, *result))
            result.reset();
    };
    if (!JsonDetail::ParseDocument(text, error, read, &context))
        return std::nullopt;
    if (!context.result && error)
        *error = QStringLiteral("The JSON text does not hold the expected kind of value.");
    return std::move(context.result);
}

template <class T>
QByteArray WriteJson(const T& value, NullText nullText = NullText::AsNull)
{
    auto write = [](JsonDetail::OutNode root, const void* opaque) {
        JsonDetail::WriteValue(root, *static_cast<const T*>(opaque));
    };
    return JsonDetail::WriteDocument(write, &value, nullText);
}

} // namespace Velkaro::Engine
