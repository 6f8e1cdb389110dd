/*
 * Tests the runtime's objects, components, scenes and lookups, mostly through the order of the
 * calls they cause. Recorder components note each lifecycle call in a journal that is compared as
 * a whole, so a missing, extra or misplaced call fails the test. Waking, enabling and disabling
 * through SetActive happen within the call that causes them. Starting, updating, destruction and
 * scene changes wait for device.Frame(), which the tests step by hand.
 */
#include "support/device/TestDevice.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Velkaro::Engine
{
namespace
{

using Testing::TestDevice;

// Writes each call of its life into a shared journal, as "name:Call".
class Recorder : public Component
{
public:
    // The journal is held by reference, so that several recorders can share one and the order
    // between them shows.
    Recorder(std::vector<std::string>& journal, std::string name, bool updates = false)
        : _journal(journal), _name(std::move(name)), _updates(updates)
    {
    }

protected:
    void Awake() override
    {
        Note("Awake");
        // Asked for while waking, so the wish is known before the first frame.
        WantUpdates(_updates);
    }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

private:
    void Note(const char* call) { _journal.push_back(_name + ":" + call); }

    std::vector<std::string>& _journal;
    std::string _name;
    bool _updates;
};

using Journal = std::vector<std::string>;

TEST(Lifecycle, AComponentWakesAndEnablesAtOnceAndStartsInTheNextFrame)
{
    Journal journal; // outlives the device, whose end still writes to it
    TestDevice device;
    device.Runtime().CreateObject("Panel").AddComponent<Recorder>(journal, "a", true);
    // Start is still missing, since no frame has run.
    EXPECT_EQ(journal, (Journal{"a:Awake", "a:OnEnable"}));
    device.Frame();
    device.Frame();
    // Two frames give one Start and two Updates, so the first Update follows Start within the same
    // frame.
    EXPECT_EQ(journal, (Journal{"a:Awake", "a:OnEnable", "a:Start", "a:Update", "a:Update"}));
}

TEST(Lifecycle, OnlyComponentsThatAskForUpdatesGetThem)
{
    Journal journal; // outlives the device, whose end still writes to it
    TestDevice device;
    device.Runtime().CreateObject("Quiet").AddComponent<Recorder>(journal, "q");
    device.Frame();
    device.Frame();
    EXPECT_EQ(journal, (Journal{"q:Awake", "q:OnEnable", "q:Start"}));
    // Once Start has run and nobody wants updates, the runtime has no work planned and needs no
    // further frame.
    EXPECT_EQ(device.Runtime().NextWorkIn(), Scheduler::Never);
}

TEST(Lifecycle, AComponentOnAnInactiveObjectSleepsUntilTheObjectIsActivated)
{
    Journal journal; // outlives the device, whose end still writes to it
    TestDevice device;
    Object& parent = device.Runtime().CreateObject("Parent");
    parent.SetActive(false);
    // The child itself was never switched off; it sleeps because its parent is inactive.
    parent.CreateChild("Child").AddComponent<Recorder>(journal, "c");
    EXPECT_TRUE(journal.empty());
    parent.SetActive(true);
    EXPECT_EQ(journal, (Journal{"c:Awake", "c:OnEnable"}));
    parent.SetActive(false);
    // No frame lies between the switch and this check, so OnDisable came at once.
    EXPECT_EQ(journal.back(), "c:OnDisable");
}

TEST(Lifecycle, DestructionWaitsForTheEndOfTheFrameAndHandlesThenReadAsNone)
{
    Journal journal; // outlives the device, whose end still writes to it
    TestDevice device;
    Object& object = device.Runtime().CreateObject("Doomed");
    Handle<Recorder> recorder = &object.AddComponent<Recorder>(journal, "d");
    Handle<Object> handle = &object;
    device.Runtime().Destroy(object);
    // Destroy only marks the object. Until the frame ends the handle still resolves and
    // IsDestroyed tells of the mark, while Find already passes the object over.
    EXPECT_TRUE(handle);
    EXPECT_TRUE(handle->IsDestroyed());
    EXPECT_EQ(device.Runtime().Find(u"Doomed", NameRule::Exact), nullptr);
    device.Frame();
    EXPECT_FALSE(handle);
    EXPECT_FALSE(recorder);
    // There is no Start: the object was marked before its first frame. It is still disabled before
    // it is destroyed.
    EXPECT_EQ(journal, (Journal{"d:Awake", "d:OnEnable", "d:OnDisable", "d:OnDestroy"}));
}

TEST(Lifecycle, ASceneLoadWaitsForTheFrameEndAndTheLastRequestWins)
{
    Journal journal; // outlives the device, whose end still writes to it
    TestDevice device;
    Runtime& runtime = device.Runtime();
    // Each recorder bears its scene's name, so the journal shows which scene a call belongs to.
    runtime.SetSceneBuilder([&journal](Scene& scene) {
        journal.push_back("build:" + scene.Name().toStdString());
        scene.CreateObject("Root").AddComponent<Recorder>(journal, scene.Name().toStdString());
    });
    runtime.Start({}, "GameScene");
    // The journal's address serves as the id of this handler.
    runtime.SceneLoaded.Add(HandlerId(&journal),
                            [&journal](Scene& scene) { journal.push_back("loaded:" + scene.Name().toStdString()); });
    // Drops what the start of GameScene wrote, leaving only the effects of the loads below.
    journal.clear();

    runtime.LoadScene("Login");
    runtime.LoadScene("MainMenuScene");
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(runtime.ActiveScene().Name(), "GameScene");
    device.Frame();
    // The old scene still gets its frame, Start included, before it is torn down. Only then is the
    // new scene built, and SceneLoaded fires once its components are awake and enabled. Login
    // leaves no trace, because the second request replaced it before the frame ended.
    EXPECT_EQ(journal, (Journal{"GameScene:Start", "GameScene:OnDisable", "GameScene:OnDestroy", "build:MainMenuScene",
                                "MainMenuScene:Awake", "MainMenuScene:OnEnable", "loaded:MainMenuScene"}));
    EXPECT_EQ(runtime.ActiveScene().Name(), "MainMenuScene");
}

TEST(Lifecycle, PersistentObjectsOutliveSceneLoads)
{
    Journal journal; // outlives the device, whose end still writes to it
    TestDevice device;
    Runtime& runtime = device.Runtime();
    runtime.Start({}, "GameScene");
    Handle<Object> kept = &runtime.CreateObject("Session");
    runtime.KeepAcrossLoads(*kept);
    // Made in the same scene as the kept object, and differing only in that KeepAcrossLoads was
    // not called for it.
    Handle<Object> dropped = &runtime.CreateObject("Panel");
    runtime.LoadScene("Login");
    device.Frame();
    EXPECT_TRUE(kept);
    EXPECT_FALSE(dropped);
    // The kept object can also still be found by name after the load.
    EXPECT_EQ(runtime.Find(u"Session", NameRule::Exact), kept.Get());
}

TEST(Lifecycle, InstallersRunAtTheirLoadPointsInOrder)
{
    // An installer is a plain function, so it writes to its runtime's statics.
    struct Installed
    {
        Journal journal;
    };
    // The array's order differs from the order in which they run, so the result shows that the
    // load point decides.
    const Installer installers[] = {
        {LoadPoint::AfterSceneLoad, "after",
         [](Runtime& r) { r.Statics<Installed>().journal.push_back("after:" + r.ActiveScene().Name().toStdString()); }},
        {LoadPoint::BeforeSceneLoad, "before",
         [](Runtime& r) {
             r.Statics<Installed>().journal.push_back("before:" + r.ActiveScene().Name().toStdString());
         }},
        {LoadPoint::SubsystemRegistration, "first",
         [](Runtime& r) { r.Statics<Installed>().journal.push_back("first"); }},
    };
    TestDevice device;
    device.Runtime().Start(installers, "GameScene");
    // Nothing follows the colon in the second entry, because the active scene has no name yet at
    // that point. The third already sees GameScene.
    EXPECT_EQ(device.Runtime().Statics<Installed>().journal, (Journal{"first", "before:", "after:GameScene"}));
}

TEST(Lifecycle, EachRuntimeKeepsItsOwnStatics)
{
    struct Flags
    {
        bool returningToLobby = false;
    };
    TestDevice first;
    TestDevice second;
    // An ordinary C++ static would be shared by both runtimes in this process; here the second one
    // must still see the default.
    first.Runtime().Statics<Flags>().returningToLobby = true;
    EXPECT_TRUE(first.Runtime().Statics<Flags>().returningToLobby);
    EXPECT_FALSE(second.Runtime().Statics<Flags>().returningToLobby);
}

TEST(Lookup, TheFirstObjectIsTheFirstInDepthFirstOrderUnderEitherNameRule)
{
    TestDevice device;
    Runtime& runtime = device.Runtime();
    Object& a = runtime.CreateObject("A");
    // Going depth first, this button comes after A and B but before any root that follows A.
    Object& deep = a.CreateChild("B").CreateChild("BTN_Login");
    Object& later = runtime.CreateObject(" btn_login ");
    later.SetSiblingIndex(0); // now first among the roots
    // The exact rule minds blanks and case, so it passes over the first root and finds the nested
    // button.
    EXPECT_EQ(runtime.Find(u"BTN_Login", NameRule::Exact), &deep);
    // Trimmed and without regard to case, the first root matches as well and wins by its place.
    EXPECT_EQ(runtime.Find(u"BTN_LOGIN", NameRule::TrimmedIgnoringCase), &later);
    later.SetName("Other");
    // The new name counts at once, so the search falls through to the nested button.
    EXPECT_EQ(runtime.Find(u"BTN_LOGIN", NameRule::TrimmedIgnoringCase), &deep);
    a.SetActive(false);
    // With false, inactive objects are left out, and the button is inactive through its ancestor
    // A. With true it is found again.
    EXPECT_EQ(runtime.Find(u"BTN_Login", NameRule::Exact, false), nullptr);
    EXPECT_EQ(runtime.Find(u"BTN_Login", NameRule::Exact, true), &deep);
}

TEST(Lookup, ComponentsAreFoundByTypeAndAnObjectCannotMoveUnderItself)
{
    Journal journal; // outlives the device, whose end still writes to it
    TestDevice device;
    Runtime& runtime = device.Runtime();
    Object& root = runtime.CreateObject("Root");
    Object& child = root.CreateChild("Child");
    Recorder& recorder = child.AddComponent<Recorder>(journal, "r");
    EXPECT_EQ(runtime.FindComponent<Recorder>(), &recorder);
    EXPECT_EQ(root.GetComponentInChildren<Recorder>(), &recorder);
    EXPECT_EQ(child.GetComponentInParent<Recorder>(), &recorder);
    // This would close a circle in the tree. The request has no effect, and root stays without a
    // parent.
    root.SetParent(&child);
    EXPECT_EQ(root.Parent(), nullptr);
    // A null parent makes the child a root, and the link must be gone on both sides.
    child.SetParent(nullptr);
    EXPECT_EQ(root.ChildCount(), 0);
    EXPECT_EQ(child.Parent(), nullptr);
}

} // namespace
} // namespace Velkaro::Engine
