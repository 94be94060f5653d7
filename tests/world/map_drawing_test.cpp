// What the map drawing puts on the screen, read back pixel by pixel.
#include "core/engine.h"
#include "core/game_loop.h"
#include "entities/player.h"
#include "graphics/texture.h"
#include "net/network.h"
#include "tests/support/test_window.h"
#include "tests/world/map_fixtures.h"
#include "world/camera.h"
#include "world/character.h"
#include "world/health_bar.h"
#include "world/map.h"
#include "world/world.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr Rgba BLACK{0, 0, 0, 255}; // the window has no alpha channel
constexpr Rgba RED{255, 0, 0, 255};
constexpr Rgba GREEN{0, 255, 0, 255};
constexpr Rgba BLUE{0, 0, 255, 255};
constexpr Rgba YELLOW{255, 255, 0, 255};
constexpr Rgba MAGENTA{255, 0, 255, 255};

// A plain quad in screen space, drawn at the given depth.
class Test_Drawable : public Drawable {
public:
    Test_Drawable(float depth_, float x_, float y_, float w_, float h_, Rgba colour_)
        : depth(depth_), x(x_), y(y_), w(w_), h(h_), colour(colour_)
    {
    }
    void Draw() override
    {
        Draw_Texture_Coloured(0, x, y, w, h, colour.r / 255.0f, colour.g / 255.0f, colour.b / 255.0f, 1.0f);
    }
    float Get_Depth() override { return depth; }
    float depth, x, y, w, h;
    Rgba colour;
};

class Map_Drawing : public Windowed_Test {
protected:
    void SetUp() override
    {
        Windowed_Test::SetUp();
        colours = Write_Fixture_Tileset("colours", {Rgb(255, 0, 0), Rgb(0, 255, 0), Rgb(0, 0, 255), Rgb(255, 255, 0)});
        Camera_X = Camera_Y = 0;
    }
    void TearDown() override
    {
        Camera_X = Camera_Y = 0;
        The_World.Remove_Transient();
    }
    void Load(const Map_Description& d, Map& into)
    {
        Install_Fixture_Map(into, 0, ::testing::UnitTest::GetInstance()->current_test_info()->name(), d);
        into.Load_Map(0);
    }
    void Load(const Map_Description& d) { Load(d, map); }
    void Draw(Map& drawn)
    {
        Clear_Screen();
        drawn.Update();
    }
    void Draw() { Draw(map); }
    Map map;
    Tileset_Paths colours;
};

TEST_F(Map_Drawing, Columns_Start_From_The_Camera_Remainder)
{
    // Column c shows red, green, blue, red, ... at level 0.
    Map_Description d = Empty_Map(20, 30, {colours});
    for (auto& row : d.grid)
        for (size_t c = 0; c < row.size(); ++c)
            row[c].layers = {Cell_Layer(0, int(c % 3), 4, 0)};
    Load(d);

    Camera_X = 40; // column 1 (green) from screen x -8 to 23, then column 2 (blue)
    Camera_Y = 0;
    Draw();
    EXPECT_EQ(Read_Pixel(2, 100), GREEN);
    EXPECT_EQ(Read_Pixel(21, 100), GREEN);
    EXPECT_EQ(Read_Pixel(27, 100), BLUE);
    EXPECT_EQ(Read_Pixel(59, 100), RED);

    Camera_X = -10; // column 0 from screen x 10; nothing left of it
    Camera_Y = -20; // row 0 from screen y 20
    Draw();
    EXPECT_EQ(Read_Pixel(5, 100), BLACK);
    EXPECT_EQ(Read_Pixel(14, 100), RED);
    EXPECT_EQ(Read_Pixel(45, 100), GREEN);
    EXPECT_EQ(Read_Pixel(100, 15), BLACK);
    EXPECT_EQ(Read_Pixel(14, 24), RED);

    Camera_X = 30 * 32 - 100; // the map's right edge 100 pixels into the view
    Camera_Y = 0;
    Draw();
    EXPECT_EQ(Read_Pixel(95, 100), BLUE); // column 29
    EXPECT_EQ(Read_Pixel(105, 100), BLACK);
    // Rows start while y < 500: the last one reaches 512, under where the HUD is drawn later.
    EXPECT_EQ(Read_Pixel(80, 511), BLUE);
    EXPECT_EQ(Read_Pixel(80, 513), BLACK);
}

TEST_F(Map_Drawing, Only_Levels_Minus_Two_To_Two_Are_Drawn)
{
    Map_Description d = Empty_Map(1, 7, {colours});
    const int levels[] = {-3, -2, -1, 0, 1, 2, 3};
    for (int c = 0; c < 7; ++c)
        d.grid[0][size_t(c)].layers = {Cell_Layer(0, 0, 4, levels[c])};
    Load(d);
    Draw();
    for (int c = 0; c < 7; ++c) {
        SCOPED_TRACE(levels[c]);
        EXPECT_EQ(Read_Pixel(c * 32 + 16, 16), (levels[c] == 3 || levels[c] == -3) ? BLACK : RED);
    }
}

TEST_F(Map_Drawing, Each_Tileset_Is_Drawn_Whole_Before_The_Next)
{
    const Tileset_Paths second = Write_Fixture_Tileset("second", {Rgb(255, 255, 0)});
    Map_Description d = Empty_Map(1, 3, {colours, second});
    // A level 0 picture of tileset 0 ends below a level -2 picture of tileset 1.
    d.grid[0][0].layers = {Cell_Layer(0, 0, 4, 0), Cell_Layer(1, 0, 1, -2)};
    // Within one tileset the level decides: green at level -1 under blue at 0, whatever the file order.
    d.grid[0][1].layers = {Cell_Layer(0, 2, 4, 0), Cell_Layer(0, 1, 4, -1)};
    // Equal levels keep the file order: the later one on top.
    d.grid[0][2].layers = {Cell_Layer(0, 2, 4, 1), Cell_Layer(0, 1, 4, 1)};
    Load(d);
    Draw();
    EXPECT_EQ(Read_Pixel(16, 16), YELLOW);
    EXPECT_EQ(Read_Pixel(48, 16), BLUE);
    EXPECT_EQ(Read_Pixel(80, 16), GREEN);
}

TEST_F(Map_Drawing, Two_Tilesets_Of_One_Image_Draw_Each_Layer_In_Its_Tilesets_Turn)
{
    // Each tileset has its own texture of the image: tileset 1's level -2 green comes after
    // tileset 0's red.
    Map_Description d = Empty_Map(1, 1, {colours, colours});
    d.grid[0][0].layers = {Cell_Layer(0, 0, 4, 0), Cell_Layer(1, 1, 4, -2)};
    Load(d);
    ASSERT_NE(map.tilesets[0].texture, map.tilesets[1].texture);
    Draw();
    EXPECT_EQ(Read_Pixel(16, 16), GREEN);
}

TEST_F(Map_Drawing, Drawables_Come_Between_The_Lower_And_Upper_Tiles)
{
    Map_Description d = Empty_Map(1, 2, {colours});
    d.grid[0][0].layers = {Cell_Layer(0, 0, 4, 0)}; // red under the characters
    d.grid[0][1].layers = {Cell_Layer(0, 2, 4, 1)}; // blue over them
    Load(d);
    static bool overlay_ran = false;
    overlay_ran = false;
    map.Set_Overlay([] {
        overlay_ran = true;
        Draw_Texture_Coloured(0, 0, 0, 8, 8, 0, 1, 0, 1); // on top of everything
    });
    Test_Drawable across(0, 0, 0, 64, 32, MAGENTA);
    Draw();
    EXPECT_EQ(Read_Pixel(16, 16), MAGENTA);
    EXPECT_EQ(Read_Pixel(48, 16), BLUE);
    EXPECT_EQ(Read_Pixel(4, 4), GREEN);
    EXPECT_TRUE(overlay_ran);
}

TEST_F(Map_Drawing, Drawables_Are_Drawn_Back_To_Front_And_Ties_Keep_Their_Order)
{
    Load(Empty_Map(1, 1, {colours}));
    Test_Drawable front(50, 0, 0, 20, 20, RED);
    Test_Drawable back(10, 0, 0, 40, 40, GREEN);
    Test_Drawable tie_first(30, 100, 0, 20, 20, BLUE);
    Test_Drawable tie_second(30, 100, 0, 20, 20, YELLOW);
    for (int pass = 0; pass < 3; ++pass) {
        SCOPED_TRACE(pass);
        Draw();
        EXPECT_EQ(Read_Pixel(5, 5), RED);
        EXPECT_EQ(Read_Pixel(30, 30), GREEN);
        EXPECT_EQ(Read_Pixel(105, 5), YELLOW);
    }
    // Moving changes the order at the next pass.
    back.depth = 60;
    Draw();
    EXPECT_EQ(Read_Pixel(5, 5), GREEN);
}

TEST_F(Map_Drawing, Scenery_Is_Drawn_When_An_Edge_Is_In_View)
{
    const std::string blue = Write_Fixture_Tileset("blue_picture", {Rgb(0, 0, 255)}).texture_path;
    const struct {
        const char* what;
        float x, y, w, h;
        bool drawn;
    } cases[] = {
        {"covering the view, every edge outside", -100, -100, 1000, 700, false},
        {"right edge inside", -100, -100, 300, 700, true},
        {"left edge inside", 500, -100, 1000, 700, true},
        {"bottom edge inside", -100, -100, 1000, 300, true},
        {"top edge inside", -100, 100, 1000, 700, true},
        {"left edge on the view's edge", 0, -100, 1000, 700, false}, // strict comparisons
        {"wholly left of the view, level with it", -300, 100, 200, 100, true}, // its top is in range
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Map_Description d = Empty_Map(1, 1, {colours});
        d.scenery = {{c.x + 40, c.y + 30, 0, 0, c.w, c.h, 0, blue}};
        Load(d);
        Camera_X = 40;
        Camera_Y = 30;
        Draw();
        const bool covers_centre = c.x < 400 && c.x + c.w > 400 && c.y < 250 && c.y + c.h > 250;
        EXPECT_EQ(map.scenery[0].Is_In_View(), c.drawn);
        if (covers_centre) {
            EXPECT_EQ(Read_Pixel(400, 250), c.drawn ? BLUE : BLACK);
        }
        The_World.Remove_Transient();
    }
}

// Which pixels of two pictures differ, as (x, y) from the top-left.
std::vector<std::pair<int, int>> Differences(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b)
{
    std::vector<std::pair<int, int>> at;
    for (size_t i = 0; i < a.size(); i += 4)
        if (a[i] != b[i] || a[i + 1] != b[i + 1] || a[i + 2] != b[i + 2])
            at.emplace_back(int(i / 4 % SCREEN_WIDTH), SCREEN_HEIGHT - 1 - int(i / 4 / SCREEN_WIDTH));
    return at;
}

// The player, the map and the rest as the game's start-up makes them, for one test: whatever
// start-up wires between them is what is tested. Gone again at the end of the test.
struct Game_Singletons {
    Game_Singletons() { Create_Game_Singletons(); }
    ~Game_Singletons()
    {
        The_World.Clear();
        delete The_Network;
    }
    Game_Singletons(const Game_Singletons&) = delete;
    Game_Singletons& operator=(const Game_Singletons&) = delete;
};

TEST_F(Map_Drawing, The_Local_Player_Shows_Through_A_Roof_Translucently_Where_It_Stands)
{
    Map_Description d = Empty_Map(10, 10, {colours});
    for (auto& row : d.grid)
        for (Tile& tile : row)
            tile.layers = {Cell_Layer(0, 0, 4, 0)}; // red ground
    for (int row : {3, 4})
        d.grid[row][6].layers.push_back(Cell_Layer(0, 2, 4, 1)); // a blue roof over x 192..223, y 96..159
    const Game_Singletons game;
    Load(d, *The_Map);
    The_Player->x = 200; // facing down, standing: frame 0
    The_Player->y = 100;
    Camera_X = 40;
    Camera_Y = 20; // the player at (160, 80) on the screen

    Draw(*The_Map); // with whatever overlay start-up gave the map
    const std::vector<uint8_t> overlaid = Read_Screen_Pixels();
    The_Map->Set_Overlay(nullptr);
    Draw(*The_Map);
    const std::vector<uint8_t> hidden = Read_Screen_Pixels();
    The_Player->Draw();
    const std::vector<uint8_t> opaque = Read_Screen_Pixels();

    ASSERT_FALSE(Differences(hidden, opaque).empty()) << "the roof hides the player";
    const std::vector<std::pair<int, int>> shown = Differences(hidden, overlaid);
    EXPECT_FALSE(shown.empty()) << "nothing of the player shows through the roof";
    for (const auto& [x, y] : shown) {
        EXPECT_TRUE(x >= 160 && x < 179 && y >= 80 && y < 117) << "overlay at " << x << ", " << y;
        if (HasFailure())
            break;
    }
    EXPECT_FALSE(Differences(opaque, overlaid).empty()) << "the overlay hides the roof";
}

TEST_F(Map_Drawing, Health_Bar_Shows_The_Share_Of_Health)
{
    Character c;
    c.x = 105;
    c.y = 117;
    Camera_X = 0;
    Camera_Y = 0;
    const struct {
        int health, maximum;
        int width; // pixels of bar from screen x 100
    } cases[] = {{100, 100, 32}, {50, 100, 16}, {25, 100, 8}, {0, 100, 0}, {10, 0, 0}, {0, 0, 0}};
    for (const auto& k : cases) {
        SCOPED_TRACE(testing::Message() << k.health << " of " << k.maximum);
        c.Stats[STAT_HEALTH] = k.health;
        c.Stats[STAT_MAX_HEALTH] = k.maximum;
        Clear_Screen();
        Draw_Health_Bar(c);
        // Red at half strength over black, from (100, 100), 10 high.
        const Rgba bar{127, 25, 25, 127};
        for (int x = 100; x < 140; ++x) {
            const Rgba p = Read_Pixel(x, 104);
            if (x < 100 + k.width) {
                EXPECT_NEAR(p.r, bar.r, 1) << x;
            } else {
                EXPECT_EQ(p.r, 0) << x;
            }
        }
        EXPECT_EQ(Read_Pixel(100, 111).r, 0);
    }
}

} // namespace
