/*
 * Builds the status JSON and shares the report between threads. Status_Json renders the full
 * report, then tries a shortened motd, then drops that field, and returns the first form that fits
 * the limit. Status_Board keeps one report behind a mutex: Publish replaces it and Json renders it
 * under the same lock, so a reader cannot see half of an update.
 */
#include "server/desks/status_report.h"

#include <cstdio>

namespace {

// A JSON string's content: quotes, backslashes and control characters escaped, other bytes as
// they are (the texts are UTF-8).
std::string Escaped(const std::string& text)
{
    std::string out;
    for (const char c : text) {
        // Where char is signed, UTF-8 bytes from 0x80 up would be negative and pass for control
        // characters below without this cast.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte < 0x20) {
            char code[8];
            std::snprintf(code, sizeof code, "\\u%04x", byte);
            out += code;
        } else {
            out += c;
        }
    }
    return out;
}

std::string Decimal(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", value);
    return text;
}

// motd: nothing to leave the field out.
std::string Render(const Status_Report& report, const std::string* motd)
{
    std::string json = "{\"world\":\"" + Escaped(report.world) + "\",\"players\":" + std::to_string(report.players) +
                       ",\"max_players\":" + std::to_string(report.max_players) + ",\"version\":\"" +
                       Escaped(report.version) + "\"";
    if (motd)
        json += ",\"motd\":\"" + Escaped(*motd) + "\"";
    json += ",\"uptime_seconds\":" + std::to_string(report.uptime_seconds) +
            ",\"logins\":" + std::to_string(report.logins) + ",\"refusals\":{";
    bool first = true;
    for (const auto& [reason, count] : report.refusals) {
        json += std::string(first ? "" : ",") + "\"" + Escaped(reason) + "\":" + std::to_string(count);
        first = false;
    }
    json += "},\"step_p99_ms\":" + Decimal(report.step_p99_ms) +
            ",\"store_latency_ms\":" + Decimal(report.store_latency_ms) + "}";
    return json;
}

} // namespace

std::string Status_Json(const Status_Report& report, size_t most)
{
    std::string json = Render(report, &report.motd);
    if (json.size() <= most)
        return json;
    // All but the text keeps its length, so this size plus that of the escaped text gives the full
    // length without rendering again at each cut.
    const std::string empty;
    const size_t without_text = Render(report, &empty).size();
    if (without_text <= most) {
        // Cut the text until its escaped form fits, never inside a UTF-8 sequence.
        std::string motd = report.motd;
        while (!motd.empty()) {
            size_t end = motd.size() - 1;
            // Bytes of the form 10xxxxxx continue a character: for 61 C3 A9, end steps from 2 to 1
            // and the resize leaves only 61.
            while (end > 0 && (static_cast<unsigned char>(motd[end]) & 0xC0) == 0x80)
                --end;
            motd.resize(end);
            if (without_text + Escaped(motd).size() <= most)
                return Render(report, &motd);
        }
        return Render(report, &empty);
    }
    json = Render(report, nullptr);
    return json.size() <= most ? json : "";
}

void Status_Board::Publish(Status_Report latest)
{
    std::lock_guard lock(mutex);
    report = std::move(latest);
}

std::string Status_Board::Json(size_t most) const
{
    std::lock_guard lock(mutex);
    return Status_Json(report, most);
}
