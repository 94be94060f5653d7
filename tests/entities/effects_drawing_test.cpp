// Effects on the screen: particles drawn where their trail lies, groups that end with their last
// particle, and the one-at-a-time screen shake.
#include "core/engine.h"
#include "gui/messages.h"
#include "entities/miss_text.h"
#include "entities/particle_group.h"
#include "entities/screen_shake.h"
#include "game/clock.h"
#include "tests/support/test_window.h"
#include "world/camera.h"

#include <GL/gl.h>

#include <gtest/gtest.h>

namespace {

class Effects_Drawing_Test : public Windowed_Test {
protected:
    void SetUp() override
    {
        Windowed_Test::SetUp();
        Set_Clock_Source(&clock);
        Current_Time = clock.Now();
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        Clear_Screen();
    }
    void TearDown() override { Set_Clock_Source(nullptr); }

    void Advance(uint32_t ms)
    {
        clock.Advance(ms);
        Current_Time = clock.Now();
    }

    static GLint Modelview_Depth()
    {
        GLint depth = 0;
        glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depth);
        return depth;
    }

    Manual_Clock clock{5000};
};

TEST_F(Effects_Drawing_Test, AGroupDrawsItsTrailsAndEndsWithItsLastParticle)
{
    Particle_Group group;
    // A pure red trail moving right from (200, 100), another that lives longer off the screen.
    group.particles.emplace_back(200, 100, 0x0000FF, 1000.0f, 0, 0.0f, 2, 100, 20.0f);
    group.particles.emplace_back(-50, -50, 0x00FF00, 0.0f, 0, 0.0f, 1, 300, 20.0f);
    Advance(60); // head at x = 260, tail at x = 240
    ASSERT_TRUE(group.Update());
    const Rgba on_trail = Read_Pixel(250, 100); // fading from the head towards the tail
    EXPECT_GT(on_trail.r, 150) << on_trail;
    EXPECT_EQ(on_trail.g, 0);
    EXPECT_EQ(on_trail.b, 0);
    EXPECT_EQ(Read_Pixel(230, 100).r, 0) << "behind the tail";
    EXPECT_EQ(Read_Pixel(270, 100).r, 0) << "ahead of the head";
    EXPECT_EQ(group.particles.size(), 2u);

    Advance(70); // the red one's tail is 110 ms old
    Clear_Screen();
    ASSERT_TRUE(group.Update());
    EXPECT_EQ(group.particles.size(), 1u);

    Advance(200);
    EXPECT_FALSE(group.Update()) << "the hidden particle aged and ended too";
    EXPECT_TRUE(group.particles.empty());
}

TEST_F(Effects_Drawing_Test, OnlyOneShakeActsAtATime)
{
    const GLint depth_before = Modelview_Depth();
    auto* first = new Screen_Shake(15);
    EXPECT_TRUE(first->persistent);
    EXPECT_TRUE(Screen_Shake::Running());
    EXPECT_EQ(Modelview_Depth(), depth_before + 1);

    auto* second = new Screen_Shake(15);
    EXPECT_EQ(Modelview_Depth(), depth_before + 1) << "a second shake pushed the matrix";
    EXPECT_FALSE(second->Update()) << "the second shake ends at its first update";
    delete second;
    EXPECT_TRUE(Screen_Shake::Running());

    Advance(375); // exactly 15 x 25 ms: still shaking
    EXPECT_TRUE(first->Update());
    GLfloat matrix[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, matrix);
    EXPECT_LT(std::abs(matrix[12]), 15.0f);
    EXPECT_LT(std::abs(matrix[13]), 15.0f);

    Advance(1);
    EXPECT_FALSE(first->Update());
    EXPECT_FALSE(Screen_Shake::Running());
    EXPECT_EQ(Modelview_Depth(), depth_before);
    delete first;

    auto* later = new Screen_Shake(0); // magnitude 0 counts as 1: a shake of 25 ms, no offset
    EXPECT_EQ(later->magnitude, 1);
    EXPECT_TRUE(later->Update());
    glGetFloatv(GL_MODELVIEW_MATRIX, matrix);
    EXPECT_EQ(matrix[12], 0.0f);
    EXPECT_EQ(matrix[13], 0.0f);
    delete later;
}

TEST_F(Effects_Drawing_Test, AShakeDeletedWhileRunningGivesTheMatrixBack)
{
    const GLint depth_before = Modelview_Depth();
    auto* shake = new Screen_Shake(15);
    ASSERT_TRUE(shake->Update());
    delete shake; // as the World does at exit
    EXPECT_FALSE(Screen_Shake::Running());
    EXPECT_EQ(Modelview_Depth(), depth_before);
}

TEST_F(Effects_Drawing_Test, MissRisesAndFadesOverTheSpotOfTheMiss)
{
    Messages messages;
    Camera_X = 1000;
    Camera_Y = 2000;
    Miss_Text miss(1300, 2200); // screen (300, 200)
    ASSERT_TRUE(miss.Update());
    EXPECT_TRUE(Anything_Drawn(300, 200, 350, 215)) << "no word at the spot of the miss";
    EXPECT_FALSE(Anything_Drawn(250, 170, 300, 250));
    EXPECT_FALSE(Anything_Drawn(350, 170, 420, 250));

    Advance(100); // not more than 100 ms: no step yet
    EXPECT_TRUE(miss.Update());
    EXPECT_FLOAT_EQ(miss.alpha, 1.0f);
    EXPECT_FLOAT_EQ(miss.y, 2200.0f);

    int steps = 0;
    bool alive = true;
    while (alive && steps < 100) {
        Advance(101);
        alive = miss.Update();
        ++steps;
    }
    EXPECT_GE(steps, 20);
    EXPECT_LE(steps, 21);
    EXPECT_NEAR(miss.y, 2200.0f - 1.2f * float(steps), 0.01f);

    // It follows the map, not the screen: a moved camera moves the word.
    Miss_Text other(1300, 2200);
    Camera_X = 900;
    Clear_Screen();
    other.Update();
    EXPECT_TRUE(Anything_Drawn(400, 200, 450, 215));
    EXPECT_FALSE(Anything_Drawn(300, 200, 390, 215));
    Camera_X = Camera_Y = 0;
}

} // namespace
