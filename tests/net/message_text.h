/*
 * Turns a message type into text by passing a visitor to its static Describe, which calls back the
 * visitor's methods. Layout_Text goes over a value-initialised message and writes types and names;
 * Sample_Text goes over a real one and writes names and values. Both gather pieces in items, which
 * Of joins with commas, or answers "nothing" when there are none. Groups of fields borrow items
 * through Inner, which hands their text back as one piece. In Sample_Text a Count must run before
 * its Records, since it sets how many are shown.
 */
#pragma once
// What docs/net.md shows of a message, made from the message's description as its writer and
// reader are: its layout ("u8 player id, f32 x, [str(256) name] if not known") and the fields of
// one sample with their values ("player id 7, x 1, name "Ann"").
#include <algorithm>
#include <charconv>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace message_text {

inline std::string Join(const std::vector<std::string>& items, const char* between = ", ")
{
    std::string text;
    // The separator goes in only once text holds something, so leading empty items leave no comma:
    // {"", "a", "b"} gives "a, b".
    for (const std::string& item : items)
        text += (text.empty() ? "" : between) + item;
    return text;
}

// The items a visitor writes while fields() runs, joined, instead of its own.
template <class Visitor, class Fields>
std::string Inner(Visitor& visitor, Fields&& fields)
{
    std::vector<std::string> outer;
    // outer starts empty, so this parks the visitor's own items and gives fields() an empty list.
    // The second swap puts them back and leaves the new pieces in outer. Each call parks in its
    // own local, so groups can nest.
    std::swap(outer, visitor.items);
    fields();
    std::swap(outer, visitor.items);
    return Join(outer);
}

} // namespace message_text

class Layout_Text {
public:
    template <class Message> static std::string Of()
    {
        Layout_Text layout;
        Message sample{};
        Message::Describe(layout, sample);
        return layout.items.empty() ? "nothing" : message_text::Join(layout.items);
    }

    void U8(const char* name, uint8_t) { Add("u8", name); }
    void U16(const char* name, uint16_t) { Add("u16", name); }
    void F32(const char* name, float) { Add("f32", name); }
    void Bool(const char* name, bool) { Add("bool", name); }
    void Str(const char* name, const std::string&) { Add("str", name); }
    void Str(const char* name, const std::string&, size_t limit)
    {
        Add("str(" + std::to_string(limit) + ")", name);
    }
    // The condition is ignored, so optional fields are listed whatever the blank sample holds.
    template <class Fields> void When(bool, const char* when, Fields&& fields)
    {
        const std::string inner = message_text::Inner(*this, fields);
        items.push_back("[" + inner + "] " + when);
    }
    template <class List> void Count(const char* name, const List&) { Add("u8", name); }
    template <class List, class Fields> void Records(const char* times, const List&, Fields&& record)
    {
        // The sample's list may hold no element to visit, so a blank one stands in and the fields
        // are listed once.
        typename List::value_type one{};
        const std::string inner = message_text::Inner(*this, [&] { record(one); });
        items.push_back(std::string(times) + " (" + inner + ")");
    }
    template <class Array, class Fields> void Repeated(const Array& array, Fields&& record)
    {
        typename Array::value_type one{};
        const std::string inner = message_text::Inner(*this, [&] { record(one); });
        items.push_back(std::to_string(array.size()) + " times (" + inner + ")");
    }
    template <class Piece> void Part(const Piece&) {}

    std::vector<std::string> items;

private:
    void Add(const std::string& type, const char* name) { items.push_back(type + " " + name); }
};

class Sample_Text {
public:
    template <class Message> static std::string Of(const Message& message)
    {
        Sample_Text sample;
        Message::Describe(sample, message);
        return sample.items.empty() ? "nothing" : message_text::Join(sample.items);
    }

    void U8(const char* name, uint8_t value) { Add(name, std::to_string(value)); }
    void U16(const char* name, uint16_t value) { Add(name, std::to_string(value)); }
    void F32(const char* name, float value)
    {
        char digits[32];
        // Without a precision, to_chars writes the shortest digits that read back as the same
        // float: 0.1f gives "0.1". It adds no terminating zero, hence the end pointer.
        const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
        Add(name, std::string(digits, end));
    }
    void Bool(const char* name, bool value) { Add(name, value ? "true" : "false"); }
    void Str(const char* name, const std::string& text) { Add(name, '"' + text + '"'); }
    void Str(const char* name, const std::string& text, size_t) { Str(name, text); }
    template <class Fields> void When(bool present, const char*, Fields&& fields)
    {
        if (present)
            fields();
    }
    template <class List> void Count(const char* name, const List& list)
    {
        // The count is shown as a u8, so it stops at 255: a list of 300 shows 255 records.
        count = std::min<size_t>(list.size(), 255);
        U8(name, static_cast<uint8_t>(count));
    }
    template <class List, class Fields> void Records(const char*, const List& list, Fields&& record)
    {
        // Goes by the stored count, not list.size(); with no Count before it that is still 0 and
        // nothing is shown.
        for (size_t i = 0; i < count; ++i)
            items.push_back("(" + message_text::Inner(*this, [&] { record(list[i]); }) + ")");
    }
    // A run of one-field records shows the values alone ("values 0 1 2").
    template <class Array, class Fields> void Repeated(const Array& array, Fields&& record)
    {
        std::vector<std::string> values;
        // Inner serves only to catch and drop the pieces record() adds; the value is taken from
        // last_value after each turn, so a record of several fields would show just its last.
        message_text::Inner(*this, [&] {
            for (const auto& value : array) {
                record(value);
                values.push_back(last_value);
            }
        });
        items.push_back(last_name + "s " + message_text::Join(values, " "));
    }
    template <class Piece> void Part(const Piece&) {}

    std::vector<std::string> items;

private:
    void Add(const char* name, const std::string& value)
    {
        items.push_back(std::string(name) + " " + value);
        last_name = name;
        last_value = value;
    }
    size_t count = 0; // of the list being shown
    std::string last_name, last_value;
};
