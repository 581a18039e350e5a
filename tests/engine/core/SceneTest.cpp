/*
 * Exercises scene loading and unloading, cloning and resource lookup on a running engine harness
 * fed with fixture files. The fixture builds a harness for each test, then empties the shared
 * journal and registers the probe types. A test then loads scenes or builds objects in code, steps
 * frames, and reads the outcome from live objects, the captured log and the journal, where the
 * position of an entry stands for the time of the call. Asynchronous loads move on as frames are
 * stepped, so their tests step before they look. Clones are compared by reference or by the JSON
 * that WriteObject gives.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>

#include <unistd.h>

#include "Probe.h"
#include "TestPaths.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/FindObjects.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Scene.h"
#include "engine/resources/Resources.h"
#include "engine/serialize/SceneLoader.h"
#include "harness/Harness.h"

using namespace engine;
using namespace engine::test;
using ::testing::ElementsAre;

namespace {

HarnessOptions FixtureAssets() {
    HarnessOptions o;
    o.assetsDir = std::string(LS_TEST_FIXTURES_DIR) + "/assets";
    return o;
}

class Scenes : public ::testing::Test {
protected:
    // Runs after the harness member is built and before the test body, so the probe types are
    // known by the time a scene file names them.
    void SetUp() override {
        Journal().clear();
        RegisterProbes();
    }
    Harness h{FixtureAssets()};
};

// Gives null both when no such object is found and when it has no Probe, so callers assert before
// using it.
Probe* ProbeAt(const std::string& objectName) {
    GameObject* go = GameObject::Find(objectName);
    return go ? go->GetComponent<Probe>() : nullptr;
}

TEST_F(Scenes, LoadBuildsObjectsFieldsReferencesAndTemplateInstances) {
    h.LoadScene("Basic");
    EXPECT_TRUE(h.log().Errors().empty()) << h.log().Errors().front();
    Probe* root = ProbeAt("Root");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->label, "root");
    ASSERT_TRUE(root->target);
    EXPECT_EQ(root->target->name(), "Child");
    ASSERT_TRUE(root->other);
    // A field can refer to a component as well as to an object. Reading the label through it shows
    // that it points at the child's own Probe.
    EXPECT_EQ(root->other->label, "child");
    GameObject* child = root->target.get();
    EXPECT_EQ(child->layer(), LayerMask::NameToLayer("Enemy"));
    EXPECT_EQ(child->tag(), "Player");
    EXPECT_EQ(root->transform()->position(), (Vector3{1, 2, 3}));

    GameObject* soldier = GameObject::Find("Soldier");
    ASSERT_NE(soldier, nullptr);
    Transform* weapon = soldier->transform()->Find("Weapon");
    ASSERT_NE(weapon, nullptr);
    // The override reached the instance, references inside the template point into this instance.
    EXPECT_EQ(weapon->GetComponent<Probe>()->value, 7);
    // Unit's inner references run both ways, parent to child and back. Each must lead to this
    // instance's objects and not to those of the template.
    EXPECT_EQ(soldier->GetComponent<Probe>()->target.get(), weapon->gameObject());
    EXPECT_EQ(weapon->GetComponent<Probe>()->target.get(), soldier);
    EXPECT_EQ(weapon->position(), (Vector3{5, 1, 0}));
    // The template asset itself was never awoken.
    EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "unit:Awake"), 1);
}

// Objects a scene adds below a template instance (at any depth, below instances in it too)
// are as active as the file says, and wake with the rest.
TEST_F(Scenes, ChildrenAddedBelowATemplateInstanceAreActiveAndAwake) {
    h.LoadScene("InstanceChildren");
    EXPECT_TRUE(h.log().Errors().empty()) << h.log().Errors().front();
    for (const char* name : {"Flag", "Cloth", "Map"}) {
        SCOPED_TRACE(name);
        ASSERT_NE(ProbeAt(name), nullptr);
        EXPECT_TRUE(ProbeAt(name)->gameObject()->activeInHierarchy());
    }
    EXPECT_THAT(Filter("cloth"), ::testing::Contains("Awake"));
    // No Step follows the load, so Start too must have run by the time h.LoadScene returns.
    EXPECT_THAT(Filter("map"), ::testing::Contains("Start"));
}

TEST_F(Scenes, EveryAwakeOfALoadedSceneRunsBeforeAnyStart) {
    h.LoadScene("Basic");
    h.Step(1);
    // The latest Awake index must be below the earliest Start index: with Awakes at 0, 1 and 2 and
    // the first Start at 5, 2 < 5 holds. firstStart begins at the journal's size so that min can
    // only lower it.
    size_t lastAwake = 0, firstStart = Journal().size();
    for (size_t i = 0; i < Journal().size(); ++i) {
        if (Journal()[i].ends_with(":Awake")) lastAwake = i;
        if (Journal()[i].ends_with(":Start")) firstStart = std::min(firstStart, i);
    }
    EXPECT_LT(lastAwake, firstStart);
}

TEST_F(Scenes, SingleLoadReplacesScenesButKeepsDontDestroyOnLoad) {
    h.LoadScene("Basic");
    GameObject* keeper = GameObject::Create("Keeper");
    Object::DontDestroyOnLoad(keeper);
    // A Ref tests false once its object is destroyed, so root can be checked after the load that
    // removes it, where a raw pointer would dangle.
    Ref<GameObject> keep = keeper, root = GameObject::Find("Root");
    h.LoadScene("Second", LoadSceneMode::Additive);
    EXPECT_TRUE(root);
    EXPECT_NE(GameObject::Find("SecondRoot"), nullptr);
    // An additive load leaves the active scene as it was.
    EXPECT_EQ(SceneManager::Get().GetActiveScene()->name(), "Basic");
    // Basic and Second. The persistent scene holding the keeper is not counted, here or after the
    // single load below.
    EXPECT_EQ(SceneManager::Get().sceneCount(), 2);

    h.LoadScene("Second", LoadSceneMode::Single);
    EXPECT_FALSE(root);
    EXPECT_TRUE(keep);
    EXPECT_EQ(SceneManager::Get().sceneCount(), 1);
    EXPECT_EQ(SceneManager::Get().GetActiveScene()->name(), "Second");
    EXPECT_EQ(keeper->scene(), SceneManager::Get().dontDestroyOnLoadScene());
}

// Notes the moment the loader makes it, long before it wakes.
class Witness : public Behaviour {
    LS_COMPONENT(Witness, Behaviour)
    Witness() { Journal().push_back("witness:created"); }
};

// A single load frees the scene it replaces before it builds a single object of the new one
// (the two are never resident together), whether it completes at once, over several frames or
// after being held back; what was kept across loads lives on untouched.
TEST_F(Scenes, SingleLoadDestroysTheOldSceneBeforeTheNewOneIsBuilt) {
    struct Case {
        const char* how;
        bool async;
        int heldBackFrames;
    };
    const Case cases[] = {
        {"at the next frame", false, 0},
        {"over several frames", true, 0},
        {"held back, then activated", true, 4},
    };
    // The fixture registers only the probe types, and the loader must be able to make a Witness
    // when the new scene calls for one.
    ComponentRegistry::Get().Register<Witness>();
    SceneManager& scenes = SceneManager::Get();
    // Scene events go into the same journal as the component callbacks, so the order between the
    // two kinds can be read off as indices.
    scenes.AddSceneUnloaded([](Scene* s) { Journal().push_back("unloaded:" + s->name()); });
    scenes.AddSceneLoaded([](Scene* s, LoadSceneMode) { Journal().push_back("loaded:" + s->name()); });
    // Made once, outside the loop, so the same object has to survive all the scene changes of the
    // three cases.
    GameObject* keeper = GameObject::Create("Keeper");
    keeper->AddComponent<Probe>()->label = "keeper";
    Object::DontDestroyOnLoad(keeper);
    Ref<GameObject> keep = keeper;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        h.LoadScene("Basic");
        h.Step(1);
        // Cleared only once Basic is loaded and running, so the journal holds just the change to
        // Witnessed and nothing from the previous case.
        Journal().clear();
        // Stays null for the synchronous case, which is why it is tested before use further down.
        std::shared_ptr<AsyncOperation> op;
        if (c.async) {
            op = scenes.LoadSceneAsync("Witnessed");
            // Set before any frame is stepped, so the load cannot activate ahead of the hold.
            op->allowSceneActivation = c.heldBackFrames == 0;
        } else {
            scenes.LoadScene("Witnessed");
        }
        if (c.heldBackFrames > 0) {
            h.Step(c.heldBackFrames);
            // Waiting at 0.9, the old scene still plays and nothing of the new one exists yet.
            EXPECT_FLOAT_EQ(op->progress(), 0.9f);
            EXPECT_NE(GameObject::Find("Root"), nullptr);
            // Update entries since the journal was cleared show that the old scene keeps running
            // during the wait, and is not merely still in memory.
            EXPECT_THAT(Filter("root"), ::testing::Contains("Update"));
            EXPECT_THAT(Journal(), ::testing::Not(::testing::Contains("witness:created")));
            op->allowSceneActivation = true;
        }
        // Waits until the new root appears, but for six frames at most, so a load that never
        // finishes fails the test instead of hanging it.
        for (int i = 0; i < 6 && !GameObject::Find("NextRoot"); ++i) h.Step(1);
        ASSERT_NE(GameObject::Find("NextRoot"), nullptr);
        if (op) {
            EXPECT_TRUE(op->isDone());
        }
        // One more frame gives the new scene time to reach Start and the keeper time to update.
        h.Step(1);

        const auto& j = Journal();
        // A missing entry yields the journal's size, which is below no other index, so a
        // comparison with an absent entry on its left fails.
        auto first = [&](const std::string& entry) {
            return std::find(j.begin(), j.end(), entry) - j.begin();
        };
        // The index of the last OnDestroy from anything but the keeper. It covers old objects that
        // the named list below leaves out.
        ptrdiff_t lastOldDestroy = -1;
        for (ptrdiff_t i = 0; i < ptrdiff_t(j.size()); ++i)
            if (j[size_t(i)].ends_with(":OnDestroy") && !j[size_t(i)].starts_with("keeper:"))
                lastOldDestroy = i;
        for (const char* old : {"root:OnDestroy", "child:OnDestroy", "unit:OnDestroy", "weapon:OnDestroy"})
            EXPECT_LT(first(old), first("unloaded:Basic")) << old;
        EXPECT_LT(lastOldDestroy, first("unloaded:Basic"));
        EXPECT_LT(first("unloaded:Basic"), first("witness:created"));
        // Exactly one, even after a hold: the objects are built once, on activation, and not once
        // while waiting and again afterwards.
        EXPECT_EQ(std::count(j.begin(), j.end(), "witness:created"), 1);
        // Together these three checks fix the order: objects built, Awake, the loaded event,
        // Start. A loaded handler therefore sees objects that are awake but not started.
        EXPECT_LT(first("witness:created"), first("next:Awake"));
        EXPECT_LT(first("next:Awake"), first("loaded:Witnessed"));
        EXPECT_LT(first("loaded:Witnessed"), first("next:Start"));

        ASSERT_TRUE(keep);
        EXPECT_EQ(keeper->scene(), scenes.dontDestroyOnLoadScene());
        // Without an OnDisable the keeper was not even switched off and on again during the
        // change.
        EXPECT_THAT(Filter("keeper"), ::testing::Not(::testing::Contains("OnDisable")));
        EXPECT_THAT(Filter("keeper"), ::testing::Not(::testing::Contains("OnDestroy")));
        EXPECT_THAT(Filter("keeper"), ::testing::Contains("Update"));
        EXPECT_EQ(scenes.sceneCount(), 1);
        EXPECT_EQ(scenes.GetActiveScene()->name(), "Witnessed");
    }
}

TEST_F(Scenes, FindObjectOfTypeSearchesEveryLiveSceneButNotTemplates) {
    h.LoadScene("Basic");
    GameObject* keeper = GameObject::Create("Keeper");
    keeper->AddComponent<Probe>()->label = "keeper";
    Object::DontDestroyOnLoad(keeper);
    h.LoadScene("Second");
    std::vector<std::string> labels;
    for (Probe* p : FindObjectsOfType<Probe>()) labels.push_back(p->label);
    // The order is part of the check: the loaded scene comes before the persistent one. Basic's
    // probes are gone, and the Unit template that Basic used must not show up.
    EXPECT_THAT(labels, ElementsAre("second", "keeper"));
    EXPECT_EQ(FindObjectOfType<Probe>()->label, "second");
    GameObject::Find("SecondRoot")->SetActive(false);
    // With its object inactive, "second" is skipped and the search falls through to the persistent
    // scene. Passing true below brings inactive objects back in.
    EXPECT_EQ(FindObjectOfType<Probe>()->label, "keeper");
    EXPECT_EQ(FindObjectOfType<Probe>(true)->label, "second");
}

TEST_F(Scenes, AsyncLoadReportsProgressOverSeveralFramesAndUnloads) {
    auto op = SceneManager::Get().LoadSceneAsync("Second", LoadSceneMode::Additive);
    std::vector<float> progress;
    int completed = 0;
    op->OnCompleted([&](AsyncOperation&) { ++completed; });
    int loadedCalls = 0;
    SceneManager::Get().AddSceneLoaded(
        [&](Scene* s, LoadSceneMode) { loadedCalls += s->name() == "Second"; });
    // Progress is sampled after each frame, including the one that finishes the load. Needing
    // three samples therefore means the load took at least three frames.
    for (int i = 0; i < 6 && !op->isDone(); ++i) {
        h.Step(1);
        progress.push_back(op->progress());
    }
    ASSERT_TRUE(op->isDone());
    EXPECT_GE(progress.size(), 3u);
    // Equal neighbours count as sorted, so progress may stand still but must not fall back.
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(loadedCalls, 1);
    EXPECT_NE(GameObject::Find("SecondRoot"), nullptr);

    auto un = SceneManager::Get().UnloadSceneAsync("Second");
    h.Step(1);
    EXPECT_TRUE(un->isDone());
    EXPECT_EQ(GameObject::Find("SecondRoot"), nullptr);
}

TEST_F(Scenes, ActivationCanBeHeldBack) {
    auto op = SceneManager::Get().LoadSceneAsync("Second", LoadSceneMode::Additive);
    // Must come before the first step. A load held back prepares what it can, stops at 0.9 and
    // adds no object to the world.
    op->allowSceneActivation = false;
    h.Step(5);
    EXPECT_FALSE(op->isDone());
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_EQ(GameObject::Find("SecondRoot"), nullptr);
    op->allowSceneActivation = true;
    // Once released, a single frame is enough to finish.
    h.Step(1);
    EXPECT_TRUE(op->isDone());
}

TEST_F(Scenes, UnknownSceneIsAClearErrorAndAFailedOperation) {
    auto op = SceneManager::Get().LoadSceneAsync("NoSuchScene");
    h.Step(2);
    // A failed load counts as done too, so code waiting on isDone() ends and can then ask
    // failed().
    EXPECT_TRUE(op->isDone());
    EXPECT_TRUE(op->failed());
    EXPECT_TRUE(h.log().Contains(LogLevel::Error, "NoSuchScene"));
    // The name would lead back to a scene that does exist, but names that climb out with ".." must
    // not be accepted.
    EXPECT_FALSE(SceneManager::Get().SceneExists("../scenes/Basic"));
}

TEST_F(Scenes, BadContentIsReportedWithFileObjectAndFieldAndNeverCrashes) {
    h.LoadScene("Broken");
    auto errors = h.log().Errors();
    // Matches fragments, so the text around file, object and field may change while these parts
    // must stay in the message.
    auto has = [&](const std::string& fragment) {
        for (auto& e : errors)
            if (e.find(fragment) != std::string::npos) return true;
        return false;
    };
    EXPECT_TRUE(has("Broken.json: A: unknown component 'NoSuchComponent'"));
    EXPECT_TRUE(has("Broken.json: A: Probe.value: expected an integer, got a string"));
    EXPECT_TRUE(has("Broken.json: A: Probe.label: expected a string, got an integer"));
    EXPECT_TRUE(has("Broken.json: A: Probe.target: no object at 'Nowhere/Else'"));
    EXPECT_TRUE(has("Broken.json: A: Probe.speeed: unknown field"));
    EXPECT_TRUE(has("Broken.json: B: layer: unknown layer"));
    EXPECT_TRUE(has("Broken.json: B: an object must be a JSON object"));
    // What was valid still loaded.
    ASSERT_NE(ProbeAt("A"), nullptr);
    // The file gives a string for this integer, so the field keeps the default from its
    // declaration.
    EXPECT_EQ(ProbeAt("A")->value, 0);

    // Drops Broken's errors, so the next check looks at the second load alone.
    h.log().Clear();
    h.LoadScene("Malformed");
    EXPECT_TRUE(h.log().Contains(LogLevel::Error, "Malformed.json: not valid JSON"));
}

TEST_F(Scenes, InstantiateClonesTheTreeAndRemapsInnerReferences) {
    GameObject* outside = GameObject::Create("Outside");
    GameObject* a = GameObject::Create("A");
    GameObject* b = GameObject::Create("B");
    b->transform()->SetParent(a->transform());
    b->transform()->SetLocalPosition({0, 2, 0});
    Probe* pa = a->AddComponent<Probe>();
    Probe* pb = b->AddComponent<Probe>();
    pa->label = "a";
    pa->target = b;        // inner
    pa->other = pb;        // inner component
    pb->target = outside;  // outer: kept
    // Removes what building the originals wrote, so the entries counted below come from cloning.
    Journal().clear();
    GameObject* clone = Instantiate(a);
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->name(), "A(Clone)");
    Probe* ca = clone->GetComponent<Probe>();
    Transform* cb = clone->transform()->Find("B");
    ASSERT_NE(cb, nullptr);
    EXPECT_EQ(ca->target.get(), cb->gameObject());
    EXPECT_EQ(ca->other.get(), cb->GetComponent<Probe>());
    // The target lies outside the cloned tree, so the clone shares it with the original.
    EXPECT_EQ(cb->GetComponent<Probe>()->target.get(), outside);
    EXPECT_EQ(cb->localPosition(), (Vector3{0, 2, 0}));
    // Awake ran inside Instantiate for both clones.
    EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "a:Awake"), 1);

    // Given a component, Instantiate clones its whole object and returns the matching component of
    // the clone, here placed under a.
    Probe* typed = Instantiate(pb, a->transform());
    ASSERT_NE(typed, nullptr);
    EXPECT_EQ(typed->transform()->parent(), a->transform());
}

// Numbers to a tenth of a thousandth: a rotation is stored as angles, which may come back a
// float's step apart.
void Round(nlohmann::json& j) {
    // For example 29.99996 becomes 30.0. Adding 0.0 turns a negative zero into a plain one, and
    // integers are left as they are.
    if (j.is_number_float()) j = std::round(j.get<double>() * 1e4) / 1e4 + 0.0;
    if (j.is_structured())
        for (auto& e : j) Round(e);
}

// The original as a file would hold it, its root's name aside (a clone's ends in "(Clone)").
nlohmann::json Written(const GameObject* go) {
    nlohmann::json j = WriteObject(go);
    // Only the root's name is dropped; names further down stay in the comparison.
    j.erase("name");
    Round(j);
    return j;
}

// Builds a tree in which most settings differ from their defaults, so one lost in cloning shows up
// in the written form. It has an inactive middle object, a disabled component, and references that
// run both down the tree (a to c) and up it (c to a).
GameObject* BuiltInCode() {
    GameObject* a = GameObject::Create("A");
    a->SetLayer(LayerMask::NameToLayer("Enemy"));
    a->SetTag("Player");
    a->transform()->SetLocalPositionAndRotation({1, 2, 3}, Quaternion::Euler(10, 20, 30));
    a->transform()->SetLocalScale({2, 1, 0.5f});
    GameObject* b = GameObject::Create("B");
    b->transform()->SetParent(a->transform(), false);
    b->SetActive(false);
    GameObject* c = GameObject::Create("C");
    c->transform()->SetParent(b->transform(), false);
    Probe* pa = a->AddComponent<Probe>();
    pa->label = "a";
    pa->value = -4;
    pa->target = c;
    Probe* pc = c->AddComponent<Probe>();
    pc->other = pa;
    pc->SetEnabled(false);
    c->AddComponent<Idle>();
    return a;
}

TEST_F(Scenes, TemplatesAreReadOnceAndEveryCloneWritesOutAsItsOriginal) {
    GameObject* unit = Resources::LoadTemplate("Templates/Unit");
    ASSERT_NE(unit, nullptr);
    // The same pointer, so the second load returned the template already built.
    EXPECT_EQ(Resources::LoadTemplate("Templates/Unit"), unit);

    const struct {
        const char* what;
        GameObject* original;
    } cases[] = {{"a template", unit}, {"a tree built in code", BuiltInCode()}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Written out before any cloning, so the last check in the loop can tell whether cloning
        // altered the original.
        const nlohmann::json original = Written(c.original);
        GameObject* first = Instantiate(c.original);
        // A second clone catches anything the first may have left behind in the original or in
        // stored state.
        GameObject* second = Instantiate(c.original);
        ASSERT_NE(first, nullptr);
        ASSERT_NE(second, nullptr);
        EXPECT_EQ(Written(first), original);
        EXPECT_EQ(Written(second), original);
        EXPECT_EQ(Written(c.original), original) << "cloning changed the original";
    }
    EXPECT_TRUE(h.log().Errors().empty()) << h.log().Errors().front();
}

// A template is read from its file once in a run of the engine: a second load and every
// instance take the built one; the next run reads the file as it is by then.
TEST(SceneTemplates, AreReadOnceARunAndAfreshInTheNext) {
    namespace fs = std::filesystem;
    // The process id keeps test programs running side by side out of each other's folder.
    const fs::path dir = fs::temp_directory_path() / ("ls-templates-" + std::to_string(::getpid()));
    fs::create_directories(dir / "resources/Templates");
    fs::create_directories(dir / "scenes");
    // The temporary folder takes the place of the fixture assets, so it needs settings of its own
    // before a harness starts on it.
    fs::copy_file(fs::path(LS_TEST_FIXTURES_DIR) / "assets/ProjectSettings.json",
                  dir / "ProjectSettings.json", fs::copy_options::overwrite_existing);
    const fs::path file = dir / "resources/Templates/Flag.json";
    // The stream is a temporary that closes at the end of the statement, so the text is on disk
    // before the next load.
    auto write = [&](const std::string& label) {
        std::ofstream(file) << R"({"name": "Flag", "components": [{"type": "Probe", "label": ")" << label
                            << R"("}]})";
    };
    write("first");
    HarnessOptions o;
    o.assetsDir = dir.string();
    {
        // The block sets the length of one engine run: the harness is destroyed at its end, before
        // the next one starts.
        Harness h(o);
        RegisterProbes();
        GameObject* flag = Resources::LoadTemplate("Templates/Flag");
        ASSERT_NE(flag, nullptr);
        // Changes the file in the middle of the run. The same pointer and the label "first" below
        // show that it is not read again.
        write("second");
        EXPECT_EQ(Resources::LoadTemplate("Templates/Flag"), flag);
        for (GameObject* instance : {Instantiate(flag), Instantiate(flag)}) {
            ASSERT_NE(instance, nullptr);
            EXPECT_EQ(instance->GetComponent<Probe>()->label, "first");
        }
    }
    {
        Harness h(o);
        RegisterProbes();
        GameObject* flag = Resources::LoadTemplate("Templates/Flag");
        ASSERT_NE(flag, nullptr);
        // The new label shows that the template built in the first run was not carried over.
        EXPECT_EQ(flag->GetComponent<Probe>()->label, "second");
    }
    fs::remove_all(dir);
}

// Holds a reference of each kind, alone and in a list.
struct Holds : Behaviour {
    LS_COMPONENT(Holds, Behaviour)
    Ref<GameObject> one;
    Ref<TextAsset> note;
    std::vector<Ref<GameObject>> many;
    void VisitFields(FieldVisitor& v) override {
        v.Field("one", one);
        v.Field("note", note);
        v.Field("many", many);
    }
};

TEST_F(Scenes, ACloneRefersWhereItsOriginalDoesAndTurnsAsItsFileFormWould) {
    ComponentRegistry::Get().Register<Holds>();
    GameObject* unit = Resources::LoadTemplate("Templates/Unit");
    auto* note = Resources::Load<TextAsset>("Data/Note");
    ASSERT_NE(unit, nullptr);
    ASSERT_NE(note, nullptr);
    GameObject* outside = GameObject::Create("Outside");
    GameObject* gone = GameObject::Create("Gone");
    GameObject* a = GameObject::Create("A");
    GameObject* b = GameObject::Create("B");
    b->transform()->SetParent(a->transform(), false);
    // Uneven angles on all three axes, so that converting between quaternion and angles leaves
    // rounding that the bit comparison at the end can see.
    b->transform()->SetLocalRotation(Quaternion::Euler(33.3f, -71.7f, 123.4f));
    auto* holds = b->AddComponent<Holds>();
    holds->note = note;
    // One entry of each sort, checked by position later: inside the tree, outside it, a template,
    // an object about to be destroyed, and the root.
    holds->many = {b, outside, unit, gone, a};
    // Destroyed after it was listed, so the list holds a dead reference. Its clone must have null
    // in that place, and the later entries must not move up.
    Object::DestroyImmediate(gone);

    // Where the clone's reference must point, given the clone's root.
    using Expect = std::function<GameObject*(GameObject * clone)>;
    const struct {
        const char* what;
        GameObject* target;
        Expect expected;
    } cases[] = {
        {"an object of the tree", b, [](GameObject* c) { return c->transform()->Find("B")->gameObject(); }},
        {"the tree's root", a, [](GameObject* c) { return c; }},
        {"an object outside it", outside, [&](GameObject*) { return outside; }},
        {"a template", unit, [&](GameObject*) { return unit; }},
        {"nothing", nullptr, [](GameObject*) { return nullptr; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Changes only the single reference from case to case, and each case then makes a fresh
        // clone.
        holds->one = c.target;
        GameObject* clone = Instantiate(a);
        ASSERT_NE(clone, nullptr);
        auto* copy = clone->transform()->Find("B")->GetComponent<Holds>();
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->one.get(), c.expected(clone));
        EXPECT_EQ(copy->note.get(), note);
        // Asserted before the fixed indices below are used.
        ASSERT_EQ(copy->many.size(), 5u);
        EXPECT_EQ(copy->many[0].get(), copy->gameObject());
        EXPECT_EQ(copy->many[1].get(), outside);
        EXPECT_EQ(copy->many[2].get(), unit);
        EXPECT_EQ(copy->many[3].get(), nullptr);
        EXPECT_EQ(copy->many[4].get(), clone);
    }

    // A rotation is kept as the angles a file holds: the clone's is the one a saved and loaded
    // copy has, to the bit.
    Scene scratch("Trip", false);
    LoadReport report;
    // Takes the long way round, through JSON and back, to get the rotation a saved and loaded copy
    // would have.
    GameObject* loaded = BuildTemplateObject(WriteObject(a), &scratch, "trip.json", report);
    ASSERT_NE(loaded, nullptr);
    const Quaternion viaFile = loaded->transform()->Find("B")->localRotation();
    const Quaternion cloned = Instantiate(a)->transform()->Find("B")->localRotation();
    // Compares the bytes, since a comparison by value could miss differences such as the sign of a
    // zero.
    EXPECT_EQ(std::memcmp(&viaFile, &cloned, sizeof(Quaternion)), 0);
    EXPECT_TRUE(h.log().Errors().empty()) << h.log().Errors().front();
}

// Writes a field that it never reads back, after references in a list.
struct WritesMore : Behaviour {
    LS_COMPONENT(WritesMore, Behaviour)
    std::vector<Ref<GameObject>> targets;
    int value = 0;
    void VisitFields(FieldVisitor& v) override {
        v.Field("targets", targets);
        // Writing visits three fields and reading two. With value 5 the extra field holds 10, so a
        // clone that matched fields by position instead of by name would read 10 into value.
        if (!v.reading()) {
            int shown = value * 2;
            v.Field("shown", shown);
        }
        v.Field("value", value);
    }
};

// Names one field twice: a file keeps the last value written, and both read it.
struct NamesTwice : Behaviour {
    LS_COMPONENT(NamesTwice, Behaviour)
    int first = 0, second = 0;
    void VisitFields(FieldVisitor& v) override {
        // With 1 and 2 the second write replaces the first under the same name, so reading gives 2
        // to both members.
        v.Field("value", first);
        v.Field("value", second);
    }
};

TEST_F(Scenes, ComponentsWhoseReadingDiffersFromTheirWritingCloneAsTheirFileFormReads) {
    ComponentRegistry::Get().Register<WritesMore>();
    ComponentRegistry::Get().Register<NamesTwice>();
    GameObject* a = GameObject::Create("A");
    GameObject* b = GameObject::Create("B");
    b->transform()->SetParent(a->transform(), false);
    auto* more = a->AddComponent<WritesMore>();
    // References come before the extra field and must still be remapped in order: b to the clone's
    // own B, a to the clone's root.
    more->targets = {b, a};
    more->value = 5;
    auto* twice = a->AddComponent<NamesTwice>();
    twice->first = 1;
    twice->second = 2;

    GameObject* clone = Instantiate(a);
    ASSERT_NE(clone, nullptr);
    auto* cm = clone->GetComponent<WritesMore>();
    ASSERT_EQ(cm->targets.size(), 2u);
    EXPECT_EQ(cm->targets[0].get(), clone->transform()->Find("B")->gameObject());
    EXPECT_EQ(cm->targets[1].get(), clone);
    EXPECT_EQ(cm->value, 5);
    auto* ct = clone->GetComponent<NamesTwice>();
    // Not 1, as a member-by-member copy would give: the clone has to match what reading the
    // written form yields.
    EXPECT_EQ(ct->first, 2);
    EXPECT_EQ(ct->second, 2);
    EXPECT_TRUE(h.log().Errors().empty()) << h.log().Errors().front();
}

TEST_F(Scenes, CloneKeepsTheEnabledFlagAndReparentingTellsTheWholeSubtree) {
    GameObject* a = GameObject::Create("A");
    Probe* p = a->AddComponent<Probe>();
    p->label = "a";
    // The flag belongs to the component, so it must be copied apart from the active flag of its
    // object.
    p->SetEnabled(false);
    GameObject* clone = Instantiate(a);
    EXPECT_FALSE(clone->GetComponent<Probe>()->enabled());

    GameObject* child = GameObject::Create("Child");
    child->transform()->SetParent(a->transform());
    child->AddComponent<Probe>()->label = "child";
    // Cleared after the tree is set up, so only the move on the next line is recorded.
    Journal().clear();
    a->transform()->SetParent(clone->transform());
    // The child's direct parent is still a, yet it is told once when a itself moves. The exact
    // match also rules out any disabling or enabling along the way.
    EXPECT_THAT(Filter("child"), ElementsAre("ParentChanged"));
}

TEST_F(Scenes, InstantiatingAnInactiveObjectGivesAnInactiveClone) {
    GameObject* a = GameObject::Create("A");
    a->AddComponent<Probe>()->label = "x";
    // The original was active when it got its probe. The clone starts inactive, so it must stay
    // silent until it is activated itself.
    a->SetActive(false);
    Journal().clear();
    GameObject* c = Instantiate(a);
    EXPECT_FALSE(c->activeSelf());
    EXPECT_TRUE(Journal().empty());
    c->SetActive(true);
    // Both callbacks run inside SetActive, Awake first, without a frame being stepped.
    EXPECT_THAT(Journal(), ElementsAre("x:Awake", "x:OnEnable"));
}

TEST_F(Scenes, ResourcePathsIgnoreExtensionsAndTypes) {
    auto* t1 = Resources::Load<TextAsset>("Data/Note");
    auto* t2 = Resources::Load<TextAsset>("Data/Note.txt");
    auto* t3 = Resources::Load<TextAsset>("/Data/Note.png");
    ASSERT_NE(t1, nullptr);
    // Equal pointers, so spellings that differ in extension or leading slash lead to one stored
    // asset, whatever type the extension suggests.
    EXPECT_EQ(t1, t2);
    EXPECT_EQ(t1, t3);
    EXPECT_EQ(t1->text, "hello\n");
    auto* table = Resources::Load<JsonAsset>("Data/Table");
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->data["levels"].size(), 3u);
    // Content that cannot be read as the requested type gives null, just as a missing file does
    // below.
    EXPECT_EQ(Resources::Load<JsonAsset>("Data/Note"), nullptr);  // not JSON
    EXPECT_EQ(Resources::Load<TextAsset>("Data/Missing"), nullptr);
    // A path that climbs out of the resources folder gives null too.
    EXPECT_EQ(Resources::Load<TextAsset>("../scenes/Basic"), nullptr);
    GameObject* prefab = Resources::Load<GameObject>("Templates/Unit");
    ASSERT_NE(prefab, nullptr);
    EXPECT_EQ(prefab->GetComponent<Probe>()->label, "unit");  // readable without instantiating
    // Backslashes become slashes, the leading one is dropped and the extension is cut off.
    EXPECT_EQ(Resources::NormalizePath("\\A\\B.prefab"), "A/B");
}

}  // namespace
