/*
 * Tests sound playback through sources and point sounds, first on the null system and then on the
 * OpenAL back end. A play that starts is added to the record in `played()` and lives on in
 * `voices()` until its clip runs out, it is replaced or stopped, or its object or scene goes. The
 * tests therefore read history from the first and what sounds now from the second. Clips are
 * silent buffers made in code, and time moves only by harness ticks, so lengths can be checked
 * closely. The OpenAL tests choose the driver through the environment before they open a device.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/openal/OpenALAudio.h"
#include "engine/render/Camera.h"
#include "support/Harness.h"

namespace {

/// A silent clip of `seconds` at 1000 frames per second.
eng::AudioClipPtr clipOf(const std::string& name, float seconds, int channels = 1) {
    // Samples are frames times channels: one second of stereo is 1000 frames and 2000 samples.
    // Frames are rounded down before the multiplication, so the buffer always holds whole frames,
    // and zero seconds gives an empty one.
    const auto n = static_cast<std::size_t>(seconds * 1000.0f) * static_cast<std::size_t>(channels);
    return eng::makeAudioClip(name, channels, 1000, std::vector<float>(n, 0.0f));
}

struct Audio : ::testing::Test {
    test::Harness h;
    // Has to follow `h`, because members are initialised in the order they are declared and this
    // one adds its module to that engine.
    eng::AudioSystem& audio = h.engine.addModule(eng::makeNullAudio());
    eng::AudioClipPtr second = clipOf("second", 1.0f);

    eng::AudioSource& sourceOn(eng::SceneObject& o, eng::AudioClipPtr clip) {
        auto& s = o.add<eng::AudioSource>();
        s.clip = std::move(clip);
        return s;
    }
};

TEST_F(Audio, RecordsOneShotsAtAPointAndPitchedSourcesAsTheyStart) {
    // Moves the clock to 0.3 s, so the recorded times below cannot pass by being zero.
    h.tick(30, 0.01);
    eng::AudioSystem::playClipAtPoint(second, {0, 0, -75}, 0.8f);
    auto& o = h.world().create("sfx");
    o.transform().setPosition({3, 4, 5});
    auto& src = sourceOn(o, second);
    src.pitch = 1.15f;
    src.play();
    src.play();  // a new splat on the shared source replaces the one still playing
    src.playOneShot(clipOf("shot", 0.2f), 0.5f);

    // A reference to the live record, so the size checked at the end would include a play added by
    // the null clip.
    const auto& p = audio.played();
    ASSERT_EQ(p.size(), 4u);
    EXPECT_EQ(p[0].clip, "second");
    EXPECT_FLOAT_EQ(p[0].pitch, 1.0f);
    EXPECT_FLOAT_EQ(p[0].volume, 0.8f);
    EXPECT_TRUE(p[0].spatial);
    EXPECT_EQ(p[0].position, glm::vec3(0, 0, -75));
    EXPECT_NEAR(p[0].realTime, 0.3, 1e-9);
    EXPECT_NEAR(p[0].gameTime, 0.3, 1e-6);
    EXPECT_FLOAT_EQ(p[1].pitch, 1.15f);
    // A source is not spatial by default, yet its object's position is recorded.
    EXPECT_FALSE(p[1].spatial);
    EXPECT_EQ(p[1].position, glm::vec3(3, 4, 5));
    EXPECT_EQ(p[3].clip, "shot");
    EXPECT_FLOAT_EQ(p[3].volume, 0.5f);
    // The point sound and both `play()` calls count, although the second call replaced the voice
    // of the first.
    EXPECT_EQ(audio.playedCount("second"), 3);
    EXPECT_EQ(audio.voices().size(), 3u) << "the point sound, the source's latest clip and its one-shot";

    eng::AudioSystem::playClipAtPoint(nullptr, {}, 1.0f);
    EXPECT_EQ(p.size(), 4u) << "a null clip plays nothing";
}

TEST_F(Audio, PlayingEndsAfterTheClipLengthOverThePitch) {
    struct Case {
        float pitch, seconds;
    };
    for (const Case c : {Case{1.0f, 1.0f}, Case{2.0f, 0.5f}, Case{0.5f, 2.0f}}) {
        SCOPED_TRACE(c.pitch);
        auto& o = h.world().create("src");
        auto& src = sourceOn(o, second);
        src.pitch = c.pitch;
        src.play();
        // A one-second clip lasts 1 / pitch seconds, so 0.5 s at pitch 2. The checks fall 0.02 s
        // before and 0.02 s after that end.
        h.run(c.seconds - 0.02, 0.01);
        EXPECT_TRUE(src.isPlaying());
        h.run(0.04, 0.01);
        EXPECT_FALSE(src.isPlaying());
        EXPECT_TRUE(audio.voices().empty()) << "finished voices are retired";
        h.world().destroy(o);
    }
}

TEST_F(Audio, PausedTimeDoesNotCountAndPitchChangesApplyFromThenOn) {
    auto& o = h.world().create("src");
    auto& src = sourceOn(o, second);
    src.play();
    h.run(0.5, 0.01);
    src.pause();
    EXPECT_FALSE(src.isPlaying());
    // Longer than the whole clip, so a pause that still counted time would have ended it.
    h.run(3.0, 0.01);
    src.unPause();
    EXPECT_TRUE(src.isPlaying());
    src.pitch = 2.0f;  // 0.5 s of clip left, now at double speed: 0.25 s
    // The two checks fall at 0.22 s and 0.27 s after the change, on either side of the expected
    // 0.25 s.
    h.run(0.22, 0.01);
    EXPECT_TRUE(src.isPlaying());
    h.run(0.05, 0.01);
    EXPECT_FALSE(src.isPlaying());
}

TEST_F(Audio, LoopedSourceKeepsPlayingUntilTheLoopIsTurnedOff) {
    auto& o = h.world().create("music");
    auto& src = sourceOn(o, second);
    src.loop = true;
    src.play();
    h.run(10.25, 0.01);
    EXPECT_TRUE(src.isPlaying());
    src.loop = false;  // a quarter into the clip: it plays out the remaining 0.75 s
    // 0.7 s is just short of the remaining 0.75 s, and the next 0.1 s goes past it.
    h.run(0.7, 0.01);
    EXPECT_TRUE(src.isPlaying());
    h.run(0.1, 0.01);
    EXPECT_FALSE(src.isPlaying());
}

TEST_F(Audio, MuteAndZeroVolumeStillCountAsPlayingButAreNotHeard) {
    struct Case {
        bool mute;
        float volume;
    };
    for (const Case c : {Case{true, 0.5f}, Case{false, 0.0f}}) {
        SCOPED_TRACE(c.mute);
        // Empties the record, so that each case finds exactly its own play at index 0.
        audio.clearPlayed();
        auto& o = h.world().create("music");
        auto& src = sourceOn(o, second);
        src.mute = c.mute;
        src.volume = c.volume;
        src.play();
        h.tick(10, 0.01);
        EXPECT_TRUE(src.isPlaying());
        ASSERT_EQ(audio.played().size(), 1u);
        // Silence comes from the mute flag in one case and from the volume in the other; the play
        // is recorded in both.
        EXPECT_EQ(audio.played()[0].audibleVolume(), 0.0f);
        h.world().destroy(o);
        // Finishes the destruction, so the old voice is gone before the next source plays and
        // voices are counted.
        h.tick();
    }
    // Unmuting a playing source is heard from the next frame on.
    auto& o = h.world().create("music");
    auto& src = sourceOn(o, second);
    src.mute = true;
    src.play();
    src.mute = false;
    h.tick();
    ASSERT_EQ(audio.voices().size(), 1u);
    EXPECT_FALSE(audio.voices()[0].settings.mute);
}

TEST_F(Audio, DeactivatingTheObjectStopsItsSourceAndAnInactiveSourceDoesNotPlay) {
    auto& parent = h.world().create("parent");
    auto& kid = h.world().create("kid", &parent);
    auto& src = sourceOn(kid, second);
    src.play();
    src.playOneShot(second);
    // Switching off the parent is enough: the child's clip and its one-shot both end at once,
    // without a tick.
    parent.setActive(false);
    EXPECT_FALSE(src.isPlaying());
    EXPECT_TRUE(audio.voices().empty());
    src.play();
    EXPECT_FALSE(src.isPlaying());
    // The two plays from before; the attempt on the inactive source leaves no record.
    EXPECT_EQ(audio.played().size(), 2u);
}

TEST_F(Audio, PlayOnAwakePlaysEachTimeATemplateCopyIsActivated) {
    h.world().registerTemplate("freezeEffect", [this](eng::World& w) -> eng::SceneObject& {
        auto& root = w.create("freezeEffect");
        // Switched off before the source is added, so making a copy does not start the sound; the
        // first activation does.
        root.setActive(false);
        auto& src = sourceOn(root, second);
        src.playOnAwake = true;
        return root;
    });
    auto& copy = h.world().instantiate(*h.world().findTemplate("freezeEffect"));
    auto* src = copy.get<eng::AudioSource>();
    EXPECT_FALSE(src->isPlaying());
    EXPECT_TRUE(audio.played().empty());
    copy.setActive(true);
    EXPECT_TRUE(src->isPlaying());
    // Ends the first voice, so the next activation leaves two plays in the record but only one
    // voice.
    copy.setActive(false);
    copy.setActive(true);
    EXPECT_EQ(audio.playedCount("second"), 2);
    EXPECT_EQ(audio.voices().size(), 1u);
}

TEST_F(Audio, ListenerFollowsTheMainCameraAndPointSoundsEndWithTheScene) {
    auto& cam = h.world().create("camera");
    cam.tag = "MainCamera";
    cam.add<eng::Camera>();
    cam.transform().setPosition({0, 0, -80});
    // The listener takes the position of the camera tagged "MainCamera" during a tick, not when
    // the camera is moved.
    h.tick();
    EXPECT_EQ(audio.listenerPosition(), glm::vec3(0, 0, -80));
    EXPECT_FLOAT_EQ(audio.distanceGain(5.0f), 1.0f) << "the swipe at z = -75";
    // From z = -80, the plane z = 0 is 80 units away and the point at z = -75 only 5.
    EXPECT_GT(audio.distanceGain(80.0f), 0.6f) << "the play plane stays clear";

    auto& kept = h.world().create("menuMusic");
    h.world().dontDestroyOnLoad(kept);
    auto& music = sourceOn(kept, second);
    music.loop = true;
    music.play();
    // This sound has no kept object behind it, so the scene load ends it, while the music lives on
    // with its persistent object.
    eng::AudioSystem::playClipAtPoint(second, {0, 0, 0});
    h.world().registerScene(1, "next", [](eng::World&) {});
    h.world().loadSceneNow(1);
    EXPECT_TRUE(music.isPlaying());
    ASSERT_EQ(audio.voices().size(), 1u);
}

// The OpenAL back end on a machine without sound: one line, then a silent system that still
// records. Each test runs in its own process under ctest, so the driver choice takes hold.
TEST(OpenALAudio, WithoutASoundDeviceTheGameRunsSilentWithOneLogLine) {
    // OpenAL Soft reads this variable when it starts up, so it is set before a device is opened.
    // The null driver it selects must count as no device here.
    setenv("ALSOFT_DRIVERS", "null", 1);
    test::Harness h;
    auto audio = eng::makeAudioDevice();
    ASSERT_TRUE(audio);
    // A device name means a device did open, and then the silent path cannot be tested.
    if (!audio->deviceName().empty()) GTEST_SKIP() << "OpenAL opened '" << audio->deviceName() << "' anyway";
    ASSERT_EQ(h.logLines().size(), 1u);
    EXPECT_NE(h.logLines()[0].find("audio: no sound device ("), std::string::npos) << h.logLines()[0];
    EXPECT_NE(h.logLines()[0].find("runs silent"), std::string::npos);
    auto& sys = h.engine.addModule(std::move(audio));
    // Without a device the system still keeps its record and its voices, so game code sees the
    // sound as playing.
    eng::AudioSystem::playClipAtPoint(clipOf("thud", 0.5f), {0, 0, -80});
    EXPECT_EQ(sys.playedCount("thud"), 1);
    EXPECT_TRUE(sys.isPlaying(sys.voices().at(0).id));
}

// The whole OpenAL path on its null driver, where this OpenAL has one: uploads, a full pool,
// pause and stop must neither fail nor change what the game sees.
TEST(OpenALAudio, NullDriverRunsTheDevicePathLikeTheNullSystem) {
    setenv("ALSOFT_DRIVERS", "null", 1);
    test::Harness h;
    std::string why;
    auto al = eng::OpenALAudio::open(why, /*acceptNullDriver=*/true);
    if (!al) GTEST_SKIP() << "no OpenAL null driver here: " << why;
    auto& sys = h.engine.addModule(std::move(al));
    auto mono = clipOf("mono", 1.0f);
    auto stereo = clipOf("stereo", 1.0f, 2);
    // Has no samples at all, to take an empty buffer through the device path.
    auto empty = clipOf("empty", 0.0f);
    auto& o = h.world().create("src");
    auto& src = o.add<eng::AudioSource>();
    src.clip = stereo;
    src.loop = true;
    src.play();
    // Together with the looped source this asks for nine more sounds than the pool has places,
    // with empty and one-second clips in turn.
    for (int i = 0; i < eng::OpenALAudio::kMaxSources + 8; ++i)
        eng::AudioSystem::playClipAtPoint(i % 2 ? mono : empty, {float(i), 0, 0});
    h.tick(10, 0.01);
    src.pause();
    h.tick(5, 0.01);
    src.unPause();
    EXPECT_TRUE(src.isPlaying());
    // With the ticks before it, this makes 1.15 s, longer than the mono clip, so each point sound
    // has ended and only the loop remains.
    h.run(1.0, 0.01);
    EXPECT_TRUE(src.isPlaying());
    EXPECT_EQ(sys.voices().size(), 1u) << "only the looped source is left";
    o.setActive(false);
    EXPECT_FALSE(src.isPlaying());
}

// The default device, whether it opens or not: one line (the sound libraries' own complaints are
// folded into it), and stderr is the same file again afterwards.
TEST(OpenALAudio, DefaultDeviceSpeaksInOneLineAndGivesStderrBack) {
    // An earlier test may have set this if both run in one process, and the default driver is
    // wanted here.
    unsetenv("ALSOFT_DRIVERS");
    test::Harness h;
    struct stat before {
    }, after{};
    ASSERT_EQ(fstat(STDERR_FILENO, &before), 0);
    auto audio = eng::makeAudioDevice();
    ASSERT_EQ(fstat(STDERR_FILENO, &after), 0);
    // Inode and device together identify a file, so both have to match to show that stderr was put
    // back.
    EXPECT_EQ(before.st_ino, after.st_ino);
    EXPECT_EQ(before.st_dev, after.st_dev);
    ASSERT_TRUE(audio);
    ASSERT_EQ(h.logLines().size(), 1u);
    // Searching backwards from position 0 can match only at the start of the line, so this is a
    // test for the prefix.
    EXPECT_EQ(h.logLines()[0].rfind("audio: ", 0), 0u) << h.logLines()[0];
}

}  // namespace
