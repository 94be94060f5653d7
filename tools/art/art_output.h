#pragma once
// Where the art tool writes: a data folder (the repository's data/, or a scratch folder when a
// test checks that the tool still makes exactly the committed files). Paths are relative to it,
// with the names the game opens, e.g. "images/misc/font.png". Folders are made as needed; a file
// that cannot be written ends the tool with a message naming it.
#include <filesystem>
#include <string>

class Canvas;

class Art_Output {
public:
    explicit Art_Output(std::filesystem::path data_folder);

    void Save_Png(const std::string& relative_path, const Canvas& canvas) const;
    void Save_Text(const std::string& relative_path, const std::string& text) const;

    const std::filesystem::path& Folder() const { return folder; }

private:
    std::filesystem::path Prepare(const std::string& relative_path) const;
    std::filesystem::path folder;
};
