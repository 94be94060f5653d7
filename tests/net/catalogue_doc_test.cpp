// docs/net.md's tables of the messages are the catalogue's own: its layouts come from the
// messages' descriptions, its sample bytes from their writers.
#include "net/bit_stream.h"
#include "net/message_catalogue.h"
#include "tests/net/catalogue_samples.h"
#include "tests/net/hex.h"
#include "tests/net/message_text.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace {

// Only the start of the marker line is matched, so the rest of that line in net.md can be reworded
// without failing the test.
const std::string TABLES_BEGIN = "<!-- The tables below are made from net/message_catalogue.h";
const std::string TABLES_END = "<!-- end of the catalogue's tables -->";

template <class Message>
std::string Delivery_Text()
{
    // A message that declares no DELIVERY gets an empty last cell. The choice is made at compile
    // time, so such a message need not have the member at all.
    if constexpr (requires { Message::DELIVERY; })
        return std::to_string(Message::DELIVERY.priority) + ", " + std::to_string(Message::DELIVERY.reliability) +
               ", " + std::to_string(Message::DELIVERY.channel);
    else
        return "";
}

template <class Message>
std::string Layout_Row(const char* name)
{
    return "| " + std::to_string(Message::ID) + " | `" + name + "` | " + Layout_Text::Of<Message>() + " | " +
           Delivery_Text<Message>() + " |\n";
}

std::string Tables()
{
    std::string text = "| Id | Message | Fields after the id | Client sends with |\n|---|---|---|---|\n";
// #Message prints the token exactly as the list passes it, so renaming a message changes its row.
#define LAYOUT_ROW(Message) text += Layout_Row<Message>(#Message);
    CATALOGUE_MESSAGES(LAYOUT_ROW)
#undef LAYOUT_ROW
    text += "\n| Sample | Fields | Bytes |\n|---|---|---|\n";
    for (const Row& row : Catalogue()) {
        // Each row needs a fresh stream, or its bytes would follow those of the rows before it.
        Bit_Stream stream;
        row.write(stream);
        text += "| " + row.name + " | " + row.fields + " | `" + Hex(stream.Bytes()) + "` |\n";
    }
    return text;
}

std::string Documented_Tables()
{
    std::ifstream file(ZORVA_DOCS_DIR "/net.md");
    std::stringstream whole;
    whole << file.rdbuf();
    const std::string text = whole.str();
    const size_t begin = text.find(TABLES_BEGIN);
    const size_t end = text.find(TABLES_END);
    // The returned text can never equal Tables(), which starts with "| Id", so missing or swapped
    // markers fail the test and the reason shows in its output.
    if (begin == std::string::npos || end == std::string::npos || end < begin)
        return "(docs/net.md has no catalogue tables between \"" + TABLES_BEGIN + "\" and \"" + TABLES_END + "\")";
    // The rows start after the newline that ends the marker line and run up to the end marker, so
    // everything between, blank lines included, must match exactly.
    const size_t first_row = text.find('\n', begin) + 1;
    return text.substr(first_row, end - first_row);
}

TEST(Catalogue_Doc, TheTablesOfDocsNetMdAreTheCatalogues)
{
    const std::string made = Tables();
    EXPECT_TRUE(Documented_Tables() == made)
        << "docs/net.md should hold, after its line \"" << TABLES_BEGIN << "...\":\n"
        << made << "and it holds:\n" << Documented_Tables();
}

} // namespace
