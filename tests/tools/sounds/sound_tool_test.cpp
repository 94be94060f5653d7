// The committed sounds are exactly what the sound tool makes, and each is a WAVE file of the
// layout the client opens its audio with.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace fs = std::filesystem;

namespace {
// The folder comes from a macro the build has to define, so the test does not depend on the
// directory it is started in.
const fs::path SOUNDS = fs::path(ZORVA_DATA_DIR) / "sounds";

// Binary mode keeps each byte as it is. A file that cannot be opened gives an empty string, not an
// error, so callers have to check the size or the existence themselves.
std::string Read_File(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Reads four bytes, lowest first, as WAVE files store numbers: 22 56 00 00 in hex is 0x5622 =
// 22050. The caller must make sure that at + 3 lies inside the string.
uint32_t U32(const std::string& bytes, size_t at)
{
    uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = value << 8 | uint8_t(bytes[at + size_t(i)]);
    return value;
}

uint16_t U16(const std::string& bytes, size_t at)
{
    return uint16_t(uint8_t(bytes[at]) | uint8_t(bytes[at + 1]) << 8);
}

TEST(Sound_Tool, MakesExactlyTheCommittedFiles)
{
    char pattern[] = "/tmp/zorva-sounds-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const fs::path scratch = pattern;
    // The quotes keep a path with spaces a single argument for the shell.
    const std::string command = std::string("'") + ZORVA_SOUND_TOOL + "' '" + scratch.string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    size_t made = 0;
    for (const auto& entry : fs::directory_iterator(scratch / "sounds")) {
        ++made;
        const fs::path name = entry.path().filename();
        SCOPED_TRACE(name.string());
        ASSERT_TRUE(fs::exists(SOUNDS / name)) << "the tool makes a file that is not committed";
        // Compared inside EXPECT_TRUE so that a failure prints the hint and not two files of
        // binary data.
        EXPECT_TRUE(Read_File(entry.path()) == Read_File(SOUNDS / name))
            << "differs from the committed file: run build/tools/sounds/zorva_sounds data and commit";
    }
    size_t committed = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(SOUNDS))
        ++committed;
    // Each file made was found among the committed ones above, so equal counts mean equal sets of
    // names.
    EXPECT_EQ(made, committed) << "a committed sound the tool no longer makes";
    EXPECT_GT(made, 0u);
    fs::remove_all(scratch);
}

TEST(Sound_Tool, EveryEffectIsMonoSixteenBitPcmAtTheClientsRate)
{
    for (const char* effect : {"gun", "burst_gun", "rocket_launcher", "explosion", "hit_you", "hit_other", "death",
                               "door", "chat", "talk"}) {
        SCOPED_TRACE(effect);
        const std::string bytes = Read_File(SOUNDS / (std::string(effect) + ".wav"));
        // An ASSERT, because the checks below read fixed offsets within the 44-byte header.
        ASSERT_GT(bytes.size(), 44u);
        EXPECT_EQ(bytes.substr(0, 4), "RIFF");
        // The size field leaves out the tag and itself, 8 bytes; the data size below leaves out
        // the whole header.
        EXPECT_EQ(U32(bytes, 4), bytes.size() - 8);
        EXPECT_EQ(bytes.substr(8, 8), "WAVEfmt ");
        EXPECT_EQ(U16(bytes, 20), 1) << "PCM";
        EXPECT_EQ(U16(bytes, 22), 1) << "one channel";
        EXPECT_EQ(U32(bytes, 24), 22050u);
        EXPECT_EQ(U16(bytes, 34), 16);
        EXPECT_EQ(bytes.substr(36, 4), "data");
        EXPECT_EQ(U32(bytes, 40), bytes.size() - 44);
        // Something to hear: not silence, not a clipped square of full scale.
        int loud = 0, clipped = 0;
        for (size_t at = 44; at + 1 < bytes.size(); at += 2) {
            // The cast to int16_t brings back the sign: 0xFFFF is -1, not 65535.
            const int sample = int16_t(U16(bytes, at));
            loud += std::abs(sample) > 3000;
            clipped += std::abs(sample) >= 32767;
        }
        EXPECT_GT(loud, 100);
        // With 200 loud samples, at most 19 may be at full scale.
        EXPECT_LT(clipped, loud / 10);
    }
}

} // namespace
