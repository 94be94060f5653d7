#pragma once
// A message's writer and reader, made from its one description: the Describe of each message in
// net/message_catalogue.h names its fields in wire order through these calls, and each visitor
// below does its own thing with them (the documented table of docs/net.md comes from another).
//
//   f.U8 / U16 / F32 / Bool (name, field)
//   f.Str(name, text)           str: a string only the client writes; read whole or failed
//   f.Str(name, text, limit)    str(limit): read as the client reads, which never fails
//   f.When(present, "if ...", [&] { fields })   fields there only when present
//   f.Count(name, list)         u8 count of the records that follow (a writer writes at most 255)
//   f.Records("N times", list, [&](auto& record) { fields })   as many as the count before
//   f.Repeated(array, [&](auto& value) { fields })            the array's fixed number of records
//   f.Part(part)                where a part-by-part reader hands a part over (Take_Part)
//
// A description reads a field it has just read (a flag, a count) to decide what follows, so the
// reader fills the message in order and the writer writes it in the same order.
#include "net/bit_reader.h"
#include "net/bit_stream.h"
#include "net/string_field.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>

class Field_Writer {
public:
    explicit Field_Writer(Bit_Stream& stream) : stream(stream) {}

    void U8(const char*, uint8_t value) { stream.Write_U8(value); }
    void U16(const char*, uint16_t value) { stream.Write_U16(value); }
    void F32(const char*, float value) { stream.Write_F32(value); }
    void Bool(const char*, bool value) { stream.Write_Bool(value); }
    void Str(const char*, const std::string& text) { Encode_String(text, stream); }
    void Str(const char*, const std::string& text, size_t) { Encode_String(text, stream); }
    template <class Fields> void When(bool present, const char*, Fields&& fields)
    {
        if (present)
            fields();
    }
    template <class List> void Count(const char*, const List& list)
    {
        count = static_cast<uint8_t>(std::min<size_t>(list.size(), 255));
        stream.Write_U8(count);
    }
    template <class List, class Fields> void Records(const char*, const List& list, Fields&& record)
    {
        for (size_t i = 0; i < count; ++i)
            record(list[i]);
    }
    template <class Array, class Fields> void Repeated(const Array& array, Fields&& record)
    {
        for (const auto& value : array)
            record(value);
    }
    template <class Piece> void Part(const Piece&) {}

private:
    Bit_Stream& stream;
    uint8_t count = 0; // of the list being written
};

// Reads into a message from its default values. A fixed-size field that runs past the end fails
// the read and ends it; so does a whole-string field cut short. With a receiver of Taken parts,
// a part is handed over where the description says, and a receiver that answers false ends the
// reading there: the rest stays unread and the read has not failed.
struct No_Parts {}; // for a reader that hands no part over

template <class Taken = No_Parts>
class Field_Reader {
public:
    explicit Field_Reader(Bit_Reader& in, const std::function<bool(const Taken&)>* take = nullptr)
        : in(in), take(take)
    {
    }

    bool Read() const { return read; }

    void U8(const char*, uint8_t& value) { Field([&] { return in.Read_U8(value); }); }
    void U16(const char*, uint16_t& value) { Field([&] { return in.Read_U16(value); }); }
    void F32(const char*, float& value) { Field([&] { return in.Read_F32(value); }); }
    void Bool(const char*, bool& value) { Field([&] { return in.Read_Bool(value); }); }
    void Str(const char*, std::string& text) { Field([&] { return Read_Whole_String(text, in); }); }
    void Str(const char*, std::string& text, size_t limit) { Field([&] { return Decode_String(text, limit, in); }); }
    template <class Fields> void When(bool present, const char*, Fields&& fields)
    {
        if (Going() && present)
            fields();
    }
    template <class List> void Count(const char*, List&) { U8(nullptr, count); }
    template <class List, class Fields> void Records(const char*, List& list, Fields&& record)
    {
        const uint8_t records = count;
        for (uint8_t i = 0; i < records && Going(); ++i) {
            list.emplace_back();
            record(list.back());
            if (!read)
                list.pop_back(); // a record cut short is not one
        }
    }
    template <class Array, class Fields> void Repeated(Array& array, Fields&& record)
    {
        for (auto& value : array) {
            if (!Going())
                return;
            record(value);
        }
    }
    template <class Piece> void Part(const Piece& part)
    {
        if constexpr (std::is_same_v<Piece, Taken>) {
            if (Going() && take && !(*take)(part))
                stopped = true;
        }
    }

private:
    bool Going() const { return read && !stopped; }
    template <class Reading> void Field(Reading reading)
    {
        if (Going())
            read = reading();
    }

    Bit_Reader& in;
    const std::function<bool(const Taken&)>* take;
    bool read = true;     // no field has failed
    bool stopped = false; // the receiver of parts wants no more
    uint8_t count = 0;    // of the list being read
};
