/*
 * Ties the folder's life to an object, so paths handed out by File lead nowhere once it is gone.
 */
#pragma once
// A fresh folder under /tmp for one test, removed with its contents afterwards.
#include <filesystem>
#include <stdexcept>
#include <string>

#include <stdlib.h>

class Temp_Folder {
public:
    Temp_Folder()
    {
        // An array, because mkdtemp writes the chosen name over the X's.
        char pattern[] = "/tmp/zorva-server-test-XXXXXX";
        if (mkdtemp(pattern) == nullptr)
            throw std::runtime_error("cannot make a folder under /tmp");
        path = pattern;
    }
    ~Temp_Folder()
    {
        // With an error code, a failed removal does not throw out of the destructor.
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    Temp_Folder(const Temp_Folder&) = delete;
    Temp_Folder& operator=(const Temp_Folder&) = delete;

    std::string File(const std::string& name) const { return (path / name).string(); }

    std::filesystem::path path;
};
