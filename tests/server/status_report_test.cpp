#include "server/desks/status_report.h"

#include <gtest/gtest.h>

namespace {

// The motd field's text as the JSON holds it.
std::string Motd_In(const std::string& json)
{
    const std::string key = "\"motd\":\"";
    const size_t start = json.find(key);
    if (start == std::string::npos)
        return "<none>";
    const size_t end = json.find("\",\"uptime_seconds\"", start);
    return json.substr(start + key.size(), end - start - key.size());
}

TEST(Status_Json, ATextTooLongIsCutToFitBetweenWholeCharactersAndEscapes)
{
    Status_Report report;
    report.world = "main";
    report.version = "0_488";
    report.refusals = {{"password", 3}};
    // Two-byte letters, a quote and a control character, each escaped or kept whole.
    report.motd = "Gr\xC3\xBC\xC3\x9F \"Gott\"\x01 \xE2\x82\xAC";
    const std::string full = Status_Json(report);
    EXPECT_EQ(Motd_In(full), "Gr\xC3\xBC\xC3\x9F \\\"Gott\\\"\\u0001 \xE2\x82\xAC");
    const std::string bare = Status_Json([&] { Status_Report none = report; none.motd.clear(); return none; }());
    for (size_t most = bare.size(); most < full.size(); ++most) {
        SCOPED_TRACE(most);
        const std::string json = Status_Json(report, most);
        ASSERT_LE(json.size(), most);
        EXPECT_EQ(json.back(), '}');
        const std::string motd = Motd_In(json);
        // A prefix of the whole text's escaped form, ending where a character or escape ends.
        EXPECT_EQ(Motd_In(full).compare(0, motd.size(), motd), 0) << motd;
        for (const size_t at : {3, 5, 8, 14, 16, 17, 18, 19, 20, 23, 24})
            EXPECT_NE(motd.size(), size_t(at)) << "cut inside a character or an escape: " << motd;
        EXPECT_LT(most - json.size(), 6u) << json; // no more left out than the next piece
    }
    // Not even the figures without the text fit: the text is left out, then nothing.
    EXPECT_EQ(Motd_In(Status_Json(report, bare.size() - 1)), "<none>");
    EXPECT_EQ(Status_Json(report, 10), "");
}

} // namespace
