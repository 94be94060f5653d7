/*
 * Saves a test's canvas or text under fixtures/ through Art_Output and hands back the relative
 * path to load it by.
 */
#include "tests/graphics/fixture_images.h"

#include "tools/art/art_output.h"

std::string Write_Fixture_Png(const std::string& name, const Canvas& canvas)
{
    Art_Output(".").Save_Png("fixtures/" + name, canvas);
    return "fixtures/" + name;
}

std::string Write_Fixture_Text(const std::string& name, const std::string& text)
{
    Art_Output(".").Save_Text("fixtures/" + name, text);
    return "fixtures/" + name;
}
