// The stand-in host's core: undo rollback, marks, lists, memory, sessions,
// handles and the host exception.
#include "core/model.h"
#include "farquil.h"
#include "host_fixture.h"
#include "morvish.h"
#include "omvra.h"
#include "quillon.h"
#include "rostval.h"

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

// A bare object of the work part with a name, for undo tests that need no
// geometry.
tag_t make_named(const char* name) {
    host::Object& o = host::create(HM_point_type, 0);
    o.name = name;
    return o.tag;
}

class UndoTest : public HostTest {};

// Six kinds of change follow the mark (layer, name, a new attribute, a deletion, a creation and a
// model-wide tolerance), and each one is checked to be back as it was at the mark.
TEST_F(UndoTest, RestoresDeletedAndChangedObjectsAndRemovesCreatedOnes) {
    tag_t kept = make_named("kept");
    tag_t doomed = make_named("doomed");
    // The layer is set before the mark, so the undo has to bring back 5 rather than whatever layer
    // a new object gets.
    ASSERT_EQ(HM_OBJ_set_layer(kept, 5), 0);
    UNDO_mark_t mark = UNDO_KW_set_mark(UNDO_visible, "probe");

    ASSERT_EQ(HM_OBJ_set_layer(kept, 42), 0);
    ASSERT_EQ(HM_OBJ_set_name(kept, "renamed"), 0);
    // The attribute did not exist at the mark, so after the undo asking for it fails with
    // HM_ERR_NOT_FOUND instead of giving 3.5.
    ASSERT_EQ(HM_ATTR_set_real(kept, "LENGTH", 3.5), 0);
    ASSERT_EQ(HM_OBJ_delete_object(doomed), 0);
    tag_t created = make_named("created");
    // A setting of the model, not of an object; the check below expects 0.01, the tolerance the
    // test expects the host to have had before the mark, since nothing here set it earlier.
    ASSERT_EQ(HM_MODL_set_distance_tolerance(0.5), 0);

    ASSERT_EQ(UNDO_KW_undo_to_mark(mark), 0);

    int layer = 0;
    char name[32];
    ASSERT_EQ(HM_OBJ_ask_layer(kept, &layer), 0);
    EXPECT_EQ(layer, 5);
    ASSERT_EQ(HM_OBJ_ask_name(kept, name, sizeof name), 0);
    EXPECT_STREQ(name, "kept");
    double length = 0;
    EXPECT_EQ(HM_ATTR_ask_real(kept, "LENGTH", &length), HM_ERR_NOT_FOUND);
    EXPECT_EQ(HM_OBJ_ask_status(doomed), HM_OBJ_ALIVE);
    EXPECT_EQ(HM_OBJ_ask_status(created), HM_OBJ_DELETED);
    double tol = 0;
    ASSERT_EQ(HM_MODL_ask_distance_tolerance(&tol), 0);
    EXPECT_DOUBLE_EQ(tol, 0.01);
    EXPECT_TRUE(UNDO_KW_ask_mark_exist(mark)) << "undo keeps the mark itself";
}

// a is made between the two marks and b after the inner one. Undoing to the inner mark takes only
// b. Undoing to the outer mark then takes a and drops the inner mark, so the inner mark can no
// longer be undone to.
TEST_F(UndoTest, NestedMarksUndoToTheOuterOneDropsTheInner) {
    UNDO_mark_t outer = UNDO_KW_set_mark(UNDO_visible, "outer");
    tag_t a = make_named("a");
    // An invisible mark is accepted with a null name.
    UNDO_mark_t inner = UNDO_KW_set_mark(UNDO_invisible, nullptr);
    tag_t b = make_named("b");

    ASSERT_EQ(UNDO_KW_undo_to_mark(inner), 0);
    EXPECT_EQ(HM_OBJ_ask_status(a), HM_OBJ_ALIVE);
    EXPECT_EQ(HM_OBJ_ask_status(b), HM_OBJ_DELETED);

    ASSERT_EQ(UNDO_KW_undo_to_mark(outer), 0);
    EXPECT_EQ(HM_OBJ_ask_status(a), HM_OBJ_DELETED);
    EXPECT_FALSE(UNDO_KW_ask_mark_exist(inner));
    EXPECT_EQ(UNDO_KW_undo_to_mark(inner), HM_ERR_UNDO_MARK);
    EXPECT_STREQ(UNDO_KW_ask_mark_name(outer), "outer");
}

// delete_mark removes one mark, and delete_to_mark removes the given mark and every mark after it.
// Here that leaves none: "second" is already gone, so "first" and "third" remain until
// delete_to_mark. No object is touched either way.
TEST_F(UndoTest, DeletingMarksKeepsTheModel) {
    UNDO_mark_t first = UNDO_KW_set_mark(UNDO_visible, "first");
    UNDO_mark_t second = UNDO_KW_set_mark(UNDO_visible, "second");
    tag_t a = make_named("a");
    ASSERT_EQ(UNDO_KW_delete_mark(second), 0);
    EXPECT_EQ(HM_OBJ_ask_status(a), HM_OBJ_ALIVE);
    EXPECT_TRUE(UNDO_KW_ask_mark_exist(first));
    UNDO_KW_set_mark(UNDO_visible, "third");
    ASSERT_EQ(UNDO_KW_delete_to_mark(first), 0);
    EXPECT_EQ(host_testing::undo_mark_count(), 0);
    EXPECT_EQ(HM_OBJ_ask_status(a), HM_OBJ_ALIVE);
    EXPECT_EQ(UNDO_KW_delete_mark(first), HM_ERR_UNDO_MARK);
}

// Marks found by name: the newest mark of the name, which stays while the
// marks set after it go; an unknown name changes nothing.
TEST_F(UndoTest, UndoToAMarkByNameRestoresTheNewestMarkOfThatName) {
    // HM_UNDO_set_mark hands each mark's id back through the int pointer; the HM_UNDO undo calls
    // find marks by name, while the UNDO_KW calls check the ids.
    int first = 0, second = 0, later = 0;
    ASSERT_EQ(HM_UNDO_set_mark(UNDO_visible, "restriction", &first), 0);
    const tag_t a = make_named("a");
    ASSERT_EQ(HM_UNDO_set_mark(UNDO_visible, "restriction", &second), 0);
    const tag_t b = make_named("b");
    ASSERT_EQ(HM_UNDO_set_mark(UNDO_visible, "later", &later), 0);
    const tag_t c = make_named("c");

    // Both failing calls return before changing anything: an unknown name gives HM_ERR_UNDO_MARK,
    // and a null name gives HM_ERR_NULL_POINTER.
    EXPECT_EQ(HM_UNDO_undo_to_mark("unknown"), HM_ERR_UNDO_MARK);
    EXPECT_EQ(HM_OBJ_ask_status(c), HM_OBJ_ALIVE) << "an unknown name changes nothing";
    EXPECT_EQ(HM_UNDO_undo_to_mark(nullptr), HM_ERR_NULL_POINTER);

    // Two marks share the name "restriction", and the newer one, second, is chosen. So a, made
    // between first and second, survives, while b and c go. "later", set after second, is dropped,
    // and first is untouched.
    ASSERT_EQ(HM_UNDO_undo_to_mark("restriction"), 0);
    EXPECT_EQ(HM_OBJ_ask_status(a), HM_OBJ_ALIVE);
    EXPECT_EQ(HM_OBJ_ask_status(b), HM_OBJ_DELETED);
    EXPECT_EQ(HM_OBJ_ask_status(c), HM_OBJ_DELETED);
    EXPECT_TRUE(UNDO_KW_ask_mark_exist(second)) << "the mark itself stays";
    EXPECT_FALSE(UNDO_KW_ask_mark_exist(later));
    EXPECT_EQ(HM_UNDO_undo_to_mark("later"), HM_ERR_UNDO_MARK);
    EXPECT_TRUE(UNDO_KW_ask_mark_exist(first));
}

// Both marks go whatever their visibility, the objects stay, and every later undo fails with
// HM_ERR_UNDO_MARK; the same variable takes both ids because only the calls' results are checked.
TEST_F(UndoTest, DeletingAllMarksKeepsTheModel) {
    int mark = 0;
    ASSERT_EQ(HM_UNDO_set_mark(UNDO_visible, "restriction", &mark), 0);
    ASSERT_EQ(HM_UNDO_set_mark(UNDO_invisible, "undo", &mark), 0);
    const tag_t a = make_named("a");
    ASSERT_EQ(HM_UNDO_delete_all_marks(), 0);
    EXPECT_EQ(host_testing::undo_mark_count(), 0);
    EXPECT_EQ(HM_OBJ_ask_status(a), HM_OBJ_ALIVE);
    EXPECT_EQ(HM_UNDO_undo_to_last_mark(), HM_ERR_UNDO_MARK);
    EXPECT_EQ(HM_UNDO_undo_to_mark("restriction"), HM_ERR_UNDO_MARK);
    EXPECT_EQ(HM_UNDO_delete_all_marks(), 0) << "no marks: nothing to do";
}

// A new mark is not important. Setting its importance with a null name keeps the old name, while a
// string also renames the mark. mark + 1 is expected to name no mark here, so that call fails.
TEST_F(UndoTest, ImportanceMarksTheMarkAndMayRenameIt) {
    UNDO_mark_t mark = UNDO_KW_set_mark(UNDO_visible, "step");
    EXPECT_FALSE(UNDO_KW_ask_mark_important(mark));
    ASSERT_EQ(UNDO_KW_set_mark_importance(mark, nullptr), 0);
    EXPECT_TRUE(UNDO_KW_ask_mark_important(mark));
    EXPECT_STREQ(UNDO_KW_ask_mark_name(mark), "step");
    ASSERT_EQ(UNDO_KW_set_mark_importance(mark, "renamed"), 0);
    EXPECT_STREQ(UNDO_KW_ask_mark_name(mark), "renamed");
    EXPECT_EQ(UNDO_KW_set_mark_importance(mark + 1, nullptr), HM_ERR_UNDO_MARK);
}

// The name of an object, "deleted" for none.
std::string name_of(tag_t object) {
    // Any failure of HM_OBJ_ask_name reads as "deleted"; names longer than 31 characters come back
    // cut to the buffer.
    char name[32] = "";
    return HM_OBJ_ask_name(object, name, sizeof name) == 0 ? name : "deleted";
}

// ASSERT_EQ needs a void function; when it fails, only rename returns, and the calling test or
// lambda goes on.
void rename(tag_t object, const char* name) { ASSERT_EQ(HM_OBJ_set_name(object, name), 0); }

// Sequences of marks and changes to two objects named "a0" and "b0", and
// what each is called at the end. A mark keeps only the objects changed
// after it, so each case has an object changed in more than one stretch
// between marks, or in one stretch only.
TEST_F(UndoTest, ObjectsChangedBetweenMarksComeBackAsTheyWereAtTheMark) {
    // Each case runs its steps on a fresh a0 and b0, and a_after and b_after are the names
    // expected at the end, "deleted" for an object that is gone.
    struct Case {
        const char* what;
        std::function<void(tag_t a, tag_t b)> steps;
        const char* a_after;
        const char* b_after;
    };
    const Case cases[] = {
        {"changed twice after the mark",
         [](tag_t a, tag_t) {
             const UNDO_mark_t m = UNDO_KW_set_mark(UNDO_visible, "m");
             rename(a, "a1");
             rename(a, "a2");
             ASSERT_EQ(UNDO_KW_undo_to_mark(m), 0);
         },
         "a0", "b0"},
        {"undo to the inner mark keeps what came before it",
         [](tag_t a, tag_t b) {
             // This outer mark is never undone; the loop's delete_all_marks clears it before the
             // next case.
             UNDO_KW_set_mark(UNDO_visible, "outer");
             rename(a, "a1");
             // a is already "a1" when this mark is set, so undoing to it brings back a1. b is
             // changed only after the mark and comes back as b0.
             const UNDO_mark_t inner = UNDO_KW_set_mark(UNDO_invisible, nullptr);
             rename(a, "a2");
             rename(b, "b2");
             ASSERT_EQ(UNDO_KW_undo_to_mark(inner), 0);
         },
         "a1", "b0"},
        {"undo to the outer mark past the inner one",
         [](tag_t a, tag_t b) {
             const UNDO_mark_t outer = UNDO_KW_set_mark(UNDO_visible, "outer");
             rename(a, "a1");
             UNDO_KW_set_mark(UNDO_invisible, nullptr);
             rename(a, "a2");
             rename(b, "b2");
             // a is deleted after both renames; undoing to the outer mark brings it back under the
             // name it had at that mark.
             ASSERT_EQ(HM_OBJ_delete_object(a), 0);
             ASSERT_EQ(UNDO_KW_undo_to_mark(outer), 0);
         },
         "a0", "b0"},
        {"the inner mark deleted: its changes undo with the outer one",
         [](tag_t a, tag_t b) {
             const UNDO_mark_t outer = UNDO_KW_set_mark(UNDO_visible, "outer");
             rename(a, "a1");
             const UNDO_mark_t inner = UNDO_KW_set_mark(UNDO_invisible, nullptr);
             rename(a, "a2");
             rename(b, "b2");
             // Once the inner mark is gone, the outer mark covers everything after it: a2, b2, and
             // b3 made after the deletion all undo with it.
             ASSERT_EQ(UNDO_KW_delete_mark(inner), 0);
             rename(b, "b3");
             ASSERT_EQ(UNDO_KW_undo_to_mark(outer), 0);
         },
         "a0", "b0"},
        {"the outer mark deleted: the inner one still undoes",
         [](tag_t a, tag_t b) {
             const UNDO_mark_t outer = UNDO_KW_set_mark(UNDO_visible, "outer");
             rename(a, "a1");
             const UNDO_mark_t inner = UNDO_KW_set_mark(UNDO_invisible, nullptr);
             rename(b, "b2");
             // Deleting the outer mark leaves the inner one whole; it undoes b2, and a keeps the
             // a1 it had when the inner mark was set.
             ASSERT_EQ(UNDO_KW_delete_mark(outer), 0);
             ASSERT_EQ(UNDO_KW_undo_to_mark(inner), 0);
         },
         "a1", "b0"},
        {"marks deleted down to the second: the first undoes all",
         [](tag_t a, tag_t b) {
             const UNDO_mark_t first = UNDO_KW_set_mark(UNDO_visible, "first");
             rename(a, "a1");
             const UNDO_mark_t second = UNDO_KW_set_mark(UNDO_visible, "second");
             rename(b, "b2");
             UNDO_KW_set_mark(UNDO_visible, "third");
             ASSERT_EQ(HM_OBJ_delete_object(a), 0);
             // This removes second and third, as delete_to_mark does in the test above. first
             // still undoes a1, b2 and the deletion of a.
             ASSERT_EQ(UNDO_KW_delete_to_mark(second), 0);
             ASSERT_EQ(UNDO_KW_undo_to_mark(first), 0);
         },
         "a0", "b0"},
        {"undone, changed again and undone again",
         [](tag_t a, tag_t) {
             const UNDO_mark_t m = UNDO_KW_set_mark(UNDO_visible, "m");
             rename(a, "a1");
             // The undo keeps its mark, so the same mark can be undone to again after a2 and takes
             // a back to a0 once more.
             ASSERT_EQ(UNDO_KW_undo_to_mark(m), 0);
             rename(a, "a2");
             ASSERT_EQ(UNDO_KW_undo_to_mark(m), 0);
         },
         "a0", "b0"},
        {"undo to the last mark, twice",
         [](tag_t a, tag_t b) {
             UNDO_mark_t m = 0;
             ASSERT_EQ(HM_UNDO_set_mark(UNDO_visible, "first", &m), 0);
             rename(a, "a1");
             ASSERT_EQ(HM_UNDO_set_mark(UNDO_visible, "second", &m), 0);
             rename(a, "a2");
             rename(b, "b2");
             // The first call returns to "second" (a1, b0). The second call then ends at a0, so
             // after the first call the last mark is "first". That is unlike undo_to_mark, which
             // keeps its mark.
             ASSERT_EQ(HM_UNDO_undo_to_last_mark(), 0);
             ASSERT_EQ(name_of(a), "a1");
             ASSERT_EQ(HM_UNDO_undo_to_last_mark(), 0);
         },
         "a0", "b0"},
        {"marks all deleted: a later mark undoes to the model as it was then",
         [](tag_t a, tag_t) {
             UNDO_KW_set_mark(UNDO_visible, "m");
             rename(a, "a1");
             // With every mark gone, nothing still records a0, so the later mark starts from a1
             // and its undo brings back a1.
             ASSERT_EQ(HM_UNDO_delete_all_marks(), 0);
             const UNDO_mark_t later = UNDO_KW_set_mark(UNDO_visible, "later");
             rename(a, "a2");
             ASSERT_EQ(UNDO_KW_undo_to_mark(later), 0);
         },
         "a1", "b0"},
    };
    // Names repeat from case to case but tags do not; delete_all_marks at the end keeps one case's
    // leftover marks out of the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const tag_t a = make_named("a0"), b = make_named("b0");
        c.steps(a, b);
        EXPECT_EQ(name_of(a), c.a_after);
        EXPECT_EQ(name_of(b), c.b_after);
        ASSERT_EQ(HM_UNDO_delete_all_marks(), 0);
    }
}

// Objects made after the outer mark go whether they were deleted, renamed after the inner mark or
// made after it. The final cycle check also relies on the work part holding no points before the
// test.
TEST_F(UndoTest, ObjectsMadeAfterTheMarkAreGoneAfterTheUndoWhateverHappenedToThem) {
    const int before = host_testing::count_objects();
    const UNDO_mark_t outer = UNDO_KW_set_mark(UNDO_visible, "outer");
    const tag_t made_and_deleted = make_named("made and deleted");
    ASSERT_EQ(HM_OBJ_delete_object(made_and_deleted), 0);
    const tag_t made_then_changed = make_named("made");
    UNDO_KW_set_mark(UNDO_invisible, "inner");
    rename(made_then_changed, "changed after the inner mark");
    const tag_t made_after_inner = make_named("made after the inner mark");

    ASSERT_EQ(UNDO_KW_undo_to_mark(outer), 0);
    for (tag_t t : {made_and_deleted, made_then_changed, made_after_inner})
        EXPECT_EQ(HM_OBJ_ask_status(t), HM_OBJ_DELETED) << t;
    EXPECT_EQ(host_testing::count_objects(), before);
    EXPECT_EQ(HM_OBJ_cycle_objs_in_part(part_, HM_point_type, 0), 0u);
}

// What an object owns goes with it; after an undo brings back an owner and
// what it owned, or an old owner, deleting the owner again takes them.
TEST_F(UndoTest, AnUndoneDeletionOrChangeOfOwnerLeavesOwnersTakingWhatTheyOwn) {
    const tag_t owner = make_named("owner"), other = make_named("other");
    const tag_t owned = make_named("owned");
    // owned is tied to owner before the mark, so the undo of the owner's deletion has to restore
    // both the object and the tie.
    host::set_owner(*host::find(owned), owner);

    const UNDO_mark_t mark = UNDO_KW_set_mark(UNDO_visible, "m");
    ASSERT_EQ(HM_OBJ_delete_object(owner), 0);
    ASSERT_EQ(HM_OBJ_ask_status(owned), HM_OBJ_DELETED);
    ASSERT_EQ(UNDO_KW_undo_to_mark(mark), 0);
    ASSERT_EQ(HM_OBJ_ask_status(owned), HM_OBJ_ALIVE);

    host::set_owner(*host::find(owned), other);
    // A second undo to the same mark works because the first one kept it; it puts owned back under
    // owner.
    ASSERT_EQ(UNDO_KW_undo_to_mark(mark), 0);
    ASSERT_EQ(HM_OBJ_delete_object(other), 0);
    EXPECT_EQ(HM_OBJ_ask_status(owned), HM_OBJ_ALIVE) << "the change of owner is undone";
    ASSERT_EQ(HM_OBJ_delete_object(owner), 0);
    EXPECT_EQ(HM_OBJ_ask_status(owned), HM_OBJ_DELETED);
}

// An object's internal record stays where it is through a mark, a change and
// the undo, so a record handed out before a mark still names the object.
TEST_F(UndoTest, AnObjectKeepsItsRecordThroughAMarkAndItsUndo) {
    // Pointers are compared before and after the rename and after the undo, so the undo has to
    // write the old state back into the same record.
    const tag_t a = make_named("a");
    void* record = TAG_ask_pointer_of_tag(a);
    const UNDO_mark_t mark = UNDO_KW_set_mark(UNDO_visible, "m");
    rename(a, "renamed");
    EXPECT_EQ(TAG_ask_pointer_of_tag(a), record);
    ASSERT_EQ(UNDO_KW_undo_to_mark(mark), 0);
    EXPECT_EQ(TAG_ask_pointer_of_tag(a), record);
    EXPECT_EQ(name_of(a), "a");
}

// Logging alone deletes nothing; UPDATE_do_update does the deletion, after which the deleted tag
// cannot be logged again (HM_ERR_INVALID_TAG).
TEST_F(UndoTest, DeferredDeletionHappensAtTheUpdate) {
    tag_t a = make_named("a");
    ASSERT_EQ(UPDATE_log_entity_to_delete(a), 0);
    EXPECT_TRUE(UPDATE_is_object_logged(a));
    EXPECT_EQ(HM_OBJ_ask_status(a), HM_OBJ_ALIVE);
    ASSERT_EQ(UPDATE_do_update(), 0);
    EXPECT_EQ(HM_OBJ_ask_status(a), HM_OBJ_DELETED);
    EXPECT_EQ(UPDATE_log_entity_to_delete(a), HM_ERR_INVALID_TAG);
}

class ObjectTableTest : public HostTest {};

// 987654 is a tag expected to name no object. A refused call leaves its outputs alone, so type
// stays 7. Layers 0 and 257 are refused, and the part itself cannot be deleted by either call.
TEST_F(ObjectTableTest, BadTagsAndNullOutputsAreRefused) {
    int type = 7, subtype = 7;
    EXPECT_EQ(HM_OBJ_ask_type_and_subtype(0, &type, &subtype), HM_ERR_INVALID_TAG);
    EXPECT_EQ(HM_OBJ_ask_type_and_subtype(987654, &type, &subtype), HM_ERR_INVALID_TAG);
    EXPECT_EQ(type, 7);
    tag_t a = make_named("a");
    EXPECT_EQ(HM_OBJ_ask_type_and_subtype(a, nullptr, &subtype), HM_ERR_NULL_POINTER);
    EXPECT_EQ(HM_OBJ_set_layer(a, 0), HM_ERR_BAD_ARGUMENT);
    EXPECT_EQ(HM_OBJ_set_layer(a, 257), HM_ERR_BAD_ARGUMENT);
    EXPECT_EQ(HM_OBJ_delete_object(0), HM_ERR_INVALID_TAG);
    EXPECT_EQ(HM_OBJ_delete_object(part_), HM_ERR_WRONG_TYPE);
    EXPECT_EQ(OM_delete_object(part_), HM_ERR_WRONG_TYPE);
    EXPECT_EQ(HM_OBJ_ask_status(a), HM_OBJ_ALIVE);
    char name[4];
    // With a 4-byte buffer, three characters and the terminator fit: "a l".
    ASSERT_EQ(HM_OBJ_set_name(a, "a long name"), 0);
    ASSERT_EQ(HM_OBJ_ask_name(a, name, sizeof name), 0);
    EXPECT_STREQ(name, "a l") << "names are cut to the buffer, never overrun";
}

// Cycling starts from 0, goes in creation order, passes over the deleted a and ends with 0 after
// the last object.
TEST_F(ObjectTableTest, CyclesObjectsOfATypeInCreationOrder) {
    tag_t a = make_named("a");
    tag_t b = make_named("b");
    ASSERT_EQ(HM_OBJ_delete_object(a), 0);
    tag_t c = make_named("c");
    EXPECT_EQ(HM_OBJ_cycle_objs_in_part(part_, HM_point_type, 0), b);
    EXPECT_EQ(HM_OBJ_cycle_objs_in_part(part_, HM_point_type, b), c);
    EXPECT_EQ(HM_OBJ_cycle_objs_in_part(part_, HM_point_type, c), 0u);
    tag_t named = 0;
    EXPECT_EQ(HM_OBJ_cycle_by_name("c", &named), 0);
    EXPECT_EQ(named, c);
}

// The objects are a point, a line and a motion joint in the work part, a deleted point, and a
// point in another part. Only the three live objects of the work part come back, in creation
// order.
TEST_F(ObjectTableTest, CyclesAllObjectsOfOnePartWhateverTheirType) {
    const tag_t a = make_named("a");
    const tag_t b = host::create(HM_line_type, 0).tag;
    const tag_t gone = make_named("gone");
    const tag_t other = host_testing::make_part("other_part");
    const tag_t elsewhere = host::create(HM_point_type, 0, other).tag;
    const tag_t c = host::create(HM_motion_joint_type, 0, part_).tag;
    ASSERT_EQ(HM_OBJ_delete_object(gone), 0);
    EXPECT_EQ(HM_OBJ_cycle_all(part_, 0), a);
    EXPECT_EQ(HM_OBJ_cycle_all(part_, a), b) << "any type";
    EXPECT_EQ(HM_OBJ_cycle_all(part_, b), c) << "deleted objects and other parts' objects are passed over";
    EXPECT_EQ(HM_OBJ_cycle_all(part_, c), 0u);
    EXPECT_EQ(HM_OBJ_cycle_all(other, 0), elsewhere) << "the part itself is not among its objects";
    EXPECT_EQ(HM_OBJ_cycle_all(other, elsewhere), 0u);
}

// Objects by the hundred in two parts, so that their tags span several
// pages of the table's index; runs of them deleted, some under an undo mark.
// Each tag answers its own object, or none once the object is gone, however
// the table got there.
TEST_F(ObjectTableTest, EveryTagFindsItsObjectThroughDeletionsUndoAndReset) {
    // Even indices go to the work part and odd ones to other; each name p<i> lets the lambda check
    // that a tag reaches its own object.
    const tag_t other = host_testing::make_part("other_part");
    std::vector<tag_t> tags;
    for (int i = 0; i < 1500; ++i) {
        host::Object& o = host::create(HM_point_type, 0, i % 2 ? other : part_);
        o.name = "p" + std::to_string(i);
        tags.push_back(o.tag);
    }
    // True only when HM_OBJ_ask_name succeeds, and then the name must match the index; 16 bytes
    // hold "p1499".
    auto alive = [&](int i) {
        char name[16] = "";
        const int code = HM_OBJ_ask_name(tags[i], name, sizeof name);
        if (code == 0) {
            EXPECT_EQ(std::string(name), "p" + std::to_string(i));
        }
        return code == 0;
    };
    // The first 700 go: whole pages of the index empty out at its front.
    for (int i = 0; i < 700; ++i) ASSERT_EQ(HM_OBJ_delete_object(tags[i]), 0);
    const UNDO_mark_t mark = UNDO_KW_set_mark(UNDO_visible, "table");
    // Deletes 700, 703, 706 and so on after the mark. So 700 and 703 are gone, while 701 and 702
    // stay, as the check below expects.
    for (int i = 700; i < 1500; i += 3) ASSERT_EQ(HM_OBJ_delete_object(tags[i]), 0);
    const tag_t later = make_named("later");
    for (int i = 0; i < 1500; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(alive(i), i >= 700 && (i - 700) % 3 != 0);
    }
    // Only the deletions made after the mark come back; the first 700, deleted before it, stay
    // gone, and later goes.
    ASSERT_EQ(UNDO_KW_undo_to_mark(mark), 0);
    for (int i = 0; i < 1500; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(alive(i), i >= 700) << "the mark's objects, and only they, are back";
    }
    EXPECT_EQ(HM_OBJ_ask_status(later), HM_OBJ_DELETED);
    const tag_t after_undo = make_named("after undo");
    // later has been undone away, yet the next tag is still larger, so the undo gives none of its
    // tags out again.
    EXPECT_GT(after_undo, later) << "a tag is never given twice";
    EXPECT_EQ(HM_OBJ_ask_status(after_undo), HM_OBJ_ALIVE);
    // tags[700] has an even index and belongs to the work part, yet cycling other from it reaches
    // tags[701], the next of other's objects in table order.
    EXPECT_EQ(HM_OBJ_cycle_objs_in_part(other, HM_point_type, tags[700]), tags[701]);

    // After the reset, objects restored by the undo and the one made after it all read as deleted.
    host::reset_objects();
    for (tag_t t : {tags[700], tags[1499], after_undo}) EXPECT_EQ(HM_OBJ_ask_status(t), HM_OBJ_DELETED);
}

// The two calls number units differently: HM_PART_ask_units gives 1 for millimetres and 2 for
// inches, and PART_ask_units gives 0 and 1. Making the inch part makes it the work part, while
// "work_part" still names the fixture's part.
TEST_F(ObjectTableTest, UnitsInBothConventions) {
    int units = 0;
    ASSERT_EQ(HM_PART_ask_units(part_, &units), 0);
    EXPECT_EQ(units, 1);
    EXPECT_EQ(PART_ask_units(part_), 0);
    tag_t inch = host_testing::make_part("inch_part", true);
    ASSERT_EQ(HM_PART_ask_units(inch, &units), 0);
    EXPECT_EQ(units, 2);
    EXPECT_EQ(PART_ask_units(inch), 1);
    EXPECT_EQ(HM_ASSEM_ask_work_part(), inch);
    EXPECT_EQ(HM_PART_ask_part_tag("work_part"), part_);
}

// The kernel is in metres: the factors follow the work part's units through
// every change of the work part, millimetres when there is none.
TEST_F(ObjectTableTest, KernelFactorsFollowTheWorkPartsUnits) {
    // The steps build on each other. Each act runs first, then pxsfac[0] (part units to metres)
    // and pxsfac[1] (its inverse) are checked. An inch is 0.0254 m, and 1 / 0.0254 =
    // 39.37007874015748.
    const tag_t inch = host_testing::make_part("inch_part", true);
    struct Step {
        const char* what;
        std::function<void()> act;
        double to_kernel, to_part;
    };
    const Step steps[] = {
        {"a new inch part", [] {}, 0.0254, 39.37007874015748},
        {"back to the millimetre part", [&] { HM_ASSEM_set_work_part(part_); }, 0.001, 1000.0},
        {"the inch part again", [&] { HM_ASSEM_set_work_part(inch); }, 0.0254, 39.37007874015748},
        {"the inch part closed", [&] { HM_PART_close(inch, 0, 0); }, 0.001, 1000.0},
        {"a new millimetre part", [] { host_testing::make_part("mm_part", false); }, 0.001, 1000.0},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.act();
        EXPECT_DOUBLE_EQ(pxsfac[0], s.to_kernel);
        EXPECT_DOUBLE_EQ(pxsfac[1], s.to_part);
    }
}

// The handle must fit within TAG_HANDLE_MAX_LENGTH and lead back to its tag even with leading
// spaces. It is released with SM_free before the leak check. Tag 0 gets no handle, and a string of
// the handle's form that names no object gives tag 0, as nonsense does.
TEST_F(ObjectTableTest, HandlesRoundTripAndStayWithinTheirLength) {
    tag_t a = make_named("a");
    char* handle = TAG_ask_handle_of_tag(a);
    ASSERT_NE(handle, nullptr);
    EXPECT_LE(std::strlen(handle), static_cast<size_t>(TAG_HANDLE_MAX_LENGTH));
    std::string padded = std::string("  ") + handle;
    EXPECT_EQ(TAG_ask_tag_of_handle_tol(handle), a);
    EXPECT_EQ(TAG_ask_tag_of_handle_tol(padded.c_str()), a);
    SM_free(handle);
    EXPECT_EQ(TAG_ask_handle_of_tag(0), nullptr);
    EXPECT_EQ(TAG_ask_tag_of_handle_tol("HANDLE-00000000"), 0u);
    EXPECT_EQ(TAG_ask_tag_of_handle_tol("nonsense"), 0u);
    ExpectNoLeaks();
}

class ListTest : public HostTest {};

TEST_F(ListTest, AppendsCountsReadsAndDeletes) {
    // The list is a head node; zero is taken as an item like any other tag. Indices run from 0 to
    // count - 1, so 3 and -1 are refused. Deleting nulls the caller's pointer, and a null list
    // counts as empty.
    hm_list_p_t list = nullptr;
    ASSERT_EQ(HM_MODL_create_list(&list), 0);
    ASSERT_NE(list, nullptr);
    int count = -1;
    ASSERT_EQ(HM_MODL_ask_list_count(list, &count), 0);
    EXPECT_EQ(count, 0);
    for (tag_t t : {tag_t{11}, tag_t{0}, tag_t{13}}) ASSERT_EQ(HM_MODL_put_list_item(list, t), 0);
    ASSERT_EQ(HM_MODL_ask_list_count(list, &count), 0);
    EXPECT_EQ(count, 3);
    tag_t item = 99;
    ASSERT_EQ(HM_MODL_ask_list_item(list, 2, &item), 0);
    EXPECT_EQ(item, 13u);
    EXPECT_EQ(HM_MODL_ask_list_item(list, 3, &item), HM_ERR_BAD_ARGUMENT);
    EXPECT_EQ(HM_MODL_ask_list_item(list, -1, &item), HM_ERR_BAD_ARGUMENT);
    ASSERT_EQ(HM_MODL_delete_list(&list), 0);
    EXPECT_EQ(list, nullptr);
    ASSERT_EQ(HM_MODL_ask_list_count(nullptr, &count), 0);
    EXPECT_EQ(count, 0);
    ExpectNoLeaks();
}

// Callers relink host lists' nodes (an older release inserts an item by
// moving the node of a one-item list into another): appends after that
// still go to the end of the list, in order.
TEST_F(ListTest, AppendsAfterNodesACallerLinkedInOrTookOut) {
    // The list's head node sits at position 0, and items follow through next. With insert_after 2,
    // the walk goes head, then 1, then 2, and 7 is linked after 2. Appending 3 and 4 must then
    // follow 7, a node put_list_item never added to this list.
    struct Case {
        const char* what;
        int insert_after;   // the node after which the moved node goes (0: the head)
        std::vector<tag_t> expected;
    };
    const Case cases[] = {
        {"moved node linked in at the end", 2, {1, 2, 7, 3, 4}},
        {"moved node linked in at the front", 0, {7, 1, 2, 3, 4}},
        {"moved node linked in between", 1, {1, 7, 2, 3, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        hm_list_p_t list = nullptr, single = nullptr;
        ASSERT_EQ(HM_MODL_create_list(&list), 0);
        ASSERT_EQ(HM_MODL_create_list(&single), 0);
        for (tag_t t : {tag_t{1}, tag_t{2}}) ASSERT_EQ(HM_MODL_put_list_item(list, t), 0);
        ASSERT_EQ(HM_MODL_put_list_item(single, 7), 0);
        // Unlinks the only item node of single by hand, leaving single as an empty head.
        hm_list_p_t moved = single->next;
        single->next = nullptr;
        hm_list_p_t before = list;
        for (int i = 0; i < c.insert_after; ++i) before = before->next;
        moved->next = before->next;
        before->next = moved;
        // The emptied list starts again at its head.
        ASSERT_EQ(HM_MODL_put_list_item(single, 9), 0);
        for (tag_t t : {tag_t{3}, tag_t{4}}) ASSERT_EQ(HM_MODL_put_list_item(list, t), 0);
        std::vector<tag_t> items;
        for (hm_list_p_t node = list->next; node; node = node->next) items.push_back(node->eid);
        EXPECT_EQ(items, c.expected);
        ASSERT_NE(single->next, nullptr);
        EXPECT_EQ(single->next->eid, 9u);
        EXPECT_EQ(single->next->next, nullptr);
        ASSERT_EQ(HM_MODL_delete_list(&list), 0);
        ASSERT_EQ(HM_MODL_delete_list(&single), 0);
    }
    ExpectNoLeaks();
}

class MemoryTest : public HostTest {};

// calloc of 4 by 8 gives 32 zeroed bytes, and byte 31 is the last. The realloc, HM_free of an
// SM_calloc block and SM_free of null all still leave no leaks. The flag is set before a stack
// address goes to SM_free, a free counted once in bad_frees.
TEST_F(MemoryTest, CountsLiveBlocksAndRefusesForeignFrees) {
    void* a = SM_alloc(16);
    void* b = SM_calloc(4, 8);
    EXPECT_EQ(host_testing::live_allocations(), allocations_at_start_ + 2);
    EXPECT_EQ(static_cast<unsigned char*>(b)[31], 0);
    a = SM_realloc(a, 1024);
    char* s = SM_string_copy("text");
    EXPECT_STREQ(s, "text");
    SM_free(a);
    HM_free(b);
    SM_free(s);
    SM_free(nullptr);
    ExpectNoLeaks();
    frees_foreign_blocks_ = true;
    int on_stack = 0;
    SM_free(&on_stack);
    EXPECT_EQ(host_testing::bad_frees(), 1u);
}

class SessionTest : public HostTest {};

// Sessions are counted: two initializes need two terminates. A terminate with no session open
// returns HM_ERR_NO_SESSION.
TEST_F(SessionTest, SessionsNest) {
    EXPECT_FALSE(HM_is_initialized());
    HM_initialize();
    HM_initialize();
    HM_terminate();
    EXPECT_TRUE(HM_is_initialized());
    HM_terminate();
    EXPECT_FALSE(HM_is_initialized());
    EXPECT_EQ(HM_terminate(), HM_ERR_NO_SESSION);
}

class ErrorTest : public HostTest {};

TEST_F(ErrorTest, ExceptionCarriesCodeMessageAndSourceLocation) {
    int line = 0;
    try {
        // The recorded line is the next one, where ERROR_RAISE sits, so askLine must name the
        // raise site; FAIL runs only if the raise returns.
        line = __LINE__ + 1;
        ERROR_RAISE(875033, "no hit");
        FAIL() << "ERROR_raise returned";
    } catch (const Korvath::Error::Exception& e) {
        EXPECT_EQ(e.askCode(), 875033);
        EXPECT_STREQ(e.askMessage(), "no hit");
        EXPECT_NE(std::strstr(e.askFile(), "core_test.cpp"), nullptr);
        EXPECT_EQ(e.askLine(), line);
    }
}

TEST_F(ErrorTest, SevereConvertsForeignExceptions) {
    try {
        throw std::runtime_error("boom");
    } catch (...) {
        // Convert runs inside catch (...), where the exception being handled is reachable; the
        // std::runtime_error becomes a host exception with a nonzero code and its message "boom".
        Korvath::Error::Exception e = Korvath::Error::Severe::Convert();
        EXPECT_NE(e.askCode(), 0);
        EXPECT_STREQ(e.askMessage(), "boom");
    }
}

}  // namespace

namespace {
// The feature is made on the body. Deleting the feature at the update also deletes that body, but
// not an object with no tie to it.
TEST_F(UndoTest, AFeatureDeletedByTheUpdateTakesItsBodyAlong) {
    host::Object& body = host::create(HM_solid_type, HM_solid_body_subtype);
    tag_t body_tag = body.tag;
    tag_t feature = host::create_feature("BLOCK", body_tag).tag;
    tag_t other = make_named("unrelated");
    ASSERT_EQ(UPDATE_log_entity_to_delete(feature), 0);
    ASSERT_EQ(UPDATE_do_update(), 0);
    EXPECT_EQ(HM_OBJ_ask_status(feature), HM_OBJ_DELETED);
    EXPECT_EQ(HM_OBJ_ask_status(body_tag), HM_OBJ_DELETED);
    EXPECT_EQ(HM_OBJ_ask_status(other), HM_OBJ_ALIVE);
}
}  // namespace

namespace {

class ObjectDeletionTest : public HostTest {};

// An object of the work part owned by another (0: by none).
tag_t make_owned(tag_t owner) {
    // The object is created in the work part and then tied to owner; owner 0 leaves it without
    // one.
    host::Object& o = host::create(HM_point_type, 0);
    host::set_owner(o, owner);
    return o.tag;
}

// Any status other than HM_OBJ_ALIVE reads as not alive.
bool alive(tag_t t) { return HM_OBJ_ask_status(t) == HM_OBJ_ALIVE; }

// body owns feature, which owns expression, so deleting body goes two levels down, while the
// second chain is left alone.
TEST_F(ObjectDeletionTest, AnObjectTakesWhatItOwnsAndWhatThoseOwnAlongAndNothingElse) {
    const tag_t body = make_owned(0);
    const tag_t feature = make_owned(body);
    const tag_t expression = make_owned(feature);
    const tag_t other_body = make_owned(0);
    const tag_t other_feature = make_owned(other_body);
    ASSERT_EQ(HM_OBJ_delete_object(body), 0);
    EXPECT_FALSE(alive(body));
    EXPECT_FALSE(alive(feature));
    EXPECT_FALSE(alive(expression)) << "owned by an owned object";
    EXPECT_TRUE(alive(other_body));
    EXPECT_TRUE(alive(other_feature));
}

TEST_F(ObjectDeletionTest, AnObjectGivenANewOwnerGoesWithTheNewOneOnly) {
    const tag_t first = make_owned(0), second = make_owned(0);
    const tag_t moved = make_owned(first);
    // Moving the object to second takes it out of first's dependants, so first's deletion leaves
    // it and second's takes it.
    host::set_owner(*host::find(moved), second);
    ASSERT_EQ(HM_OBJ_delete_object(first), 0);
    EXPECT_TRUE(alive(moved)) << "no longer the first owner's";
    ASSERT_EQ(HM_OBJ_delete_object(second), 0);
    EXPECT_FALSE(alive(moved));
}

// Deleting one dependant leaves its owner and sibling. The owner's later deletion still takes b
// after a is already gone.
TEST_F(ObjectDeletionTest, ADependantDeletedAloneLeavesItsOwnerAndSiblings) {
    const tag_t owner = make_owned(0);
    const tag_t a = make_owned(owner), b = make_owned(owner);
    ASSERT_EQ(HM_OBJ_delete_object(a), 0);
    EXPECT_TRUE(alive(owner));
    EXPECT_TRUE(alive(b));
    ASSERT_EQ(HM_OBJ_delete_object(owner), 0);
    EXPECT_FALSE(alive(b));
}

// Undo restores who owns what with the objects: a deletion after the undo
// takes exactly the dependants of the restored model.
TEST_F(ObjectDeletionTest, UndoRestoresWhatEachObjectOwns) {
    struct Case {
        const char* what;
        bool dependant_after_mark;   // made after the mark (undone) or before it (kept)
        bool delete_before_undo;     // the owner deleted, then restored by the undo
    };
    const Case cases[] = {
        {"owner deleted after the mark, then undone", false, true},
        {"dependant made after the mark, undone", true, false},
        {"dependant made after the mark, owner deleted, both undone", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const tag_t owner = make_owned(0);
        // kept exists only when the dependant is made before the mark, undone only when it is made
        // after; 0 means none, and the checks skip it.
        const tag_t kept = c.dependant_after_mark ? 0 : make_owned(owner);
        UNDO_mark_t mark = UNDO_KW_set_mark(UNDO_invisible, nullptr);
        const tag_t undone = c.dependant_after_mark ? make_owned(owner) : 0;
        if (c.delete_before_undo) {
            ASSERT_EQ(HM_OBJ_delete_object(owner), 0);
        }
        ASSERT_EQ(UNDO_KW_undo_to_mark(mark), 0);
        ASSERT_TRUE(alive(owner));
        if (kept) {
            ASSERT_TRUE(alive(kept));
        }
        if (undone) {
            ASSERT_FALSE(alive(undone));
        }
        // Made after the undo: the restored owner's index takes it too.
        const tag_t later = make_owned(owner);
        ASSERT_EQ(HM_OBJ_delete_object(owner), 0);
        if (kept) {
            EXPECT_FALSE(alive(kept));
        }
        EXPECT_FALSE(alive(later));
        // The mark is dropped so each case starts without the previous case's mark; the result is
        // not checked.
        UNDO_KW_delete_mark(mark);
    }
}

}  // namespace
