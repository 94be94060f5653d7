// Fuzz target: the reader of "config.cfg". Whatever the bytes, what it reads must write back as a
// file whose eighth word is the server value (the network client's rule) and that reads back as
// the same values, without the password.
#include "screens/login_config.h"

#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const Login_Config config = Read_Login_Config(std::string(reinterpret_cast<const char*>(data), size));
    const std::string written = Write_Login_Config(config);
    std::istringstream words(written);
    std::string word;
    int count = 0;
    std::string eighth;
    while (words >> word)
        if (++count == 8)
            eighth = word;
    if (eighth != config.server)
        std::abort();
    const Login_Config again = Read_Login_Config(written);
    const std::string expected_user = config.user_name.empty() ? "0" : config.user_name;
    if (again.user_name != expected_user || again.save_password != config.save_password ||
        again.server != config.server || !again.file_password.empty())
        std::abort();
    return 0;
}
