// The stand-in host's model: the object table, the parts, the rule-language
// store and the deferred deletions. An undo mark keeps a copy of the model
// but its objects, and the object table keeps what changed since the mark
// (see ObjectTable). Geometry is OpenCASCADE data behind the tags; OCCT
// shapes and geometry handles are shared, so copying an object is cheap.
//
// Internal to the stand-in: the library never includes this header.
#ifndef CARVELL_HOST_MODEL_H
#define CARVELL_HOST_MODEL_H

#include "host_types.h"
#include "rules/rule_store.h"

#include <Geom_Curve.hxx>
#include <Geom_Surface.hxx>
#include <TopoDS_Shape.hxx>

#include <any>
#include <array>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace host {

struct Attribute {
    enum Kind { Integer, Real, String } kind = String;
    int integer = 0;
    double real = 0.0;
    std::string text;
};

// What a part knows of itself.
struct PartData {
    std::string file_name;           // also its name
    bool inches = false;
    double distance_tolerance = 0.01;  // in part units
    double angle_tolerance = 0.5;      // degrees
    tag_t wcs = 0;                     // work coordinate system, 0 = absolute
    int work_layer = 1;                // layer of newly created objects
    double density = 7850.0;           // of its solid bodies, kg per cubic metre (steel)
};

// A modelling feature (type 205): its kind ("BLOCK", "SEW", "DATUM_PLANE",
// ...), the body it made, and the other objects it made.
struct FeatureData {
    std::string kind;
    tag_t body = 0;
    std::vector<tag_t> objects;
    bool suppressed = false;
    bool parameterised = true;   // false once converted to an unparameterised feature
    tag_t link_source = 0;       // a linked feature: the object it copies
    // A sketch (kind "SKETCH"): the origin and orientation (rows x, y, z) of
    // its plane; `objects` are its member curves.
    std::array<double, 3> sketch_origin{};
    std::array<double, 9> sketch_orientation{1, 0, 0, 0, 1, 0, 0, 0, 1};
};

// A coordinate system (type 45): origin and orientation (rows are the axes).
struct CsysData {
    std::array<double, 3> origin{};
    std::array<double, 9> matrix{1, 0, 0, 0, 1, 0, 0, 0, 1};
    tag_t matrix_object = 0;   // the matrix object it was made from, if any
};

// A matrix object (type 55): an orientation, rows are the axes.
struct MatrixData {
    std::array<double, 9> matrix{1, 0, 0, 0, 1, 0, 0, 0, 1};
};

struct Object;

// The object that owns another (a face or edge its body, a feature its
// body): read as a tag, set only through set_owner(), which keeps the
// model's index of dependants in step with it.
class OwnerTag {
public:
    operator tag_t() const { return tag_; }

private:
    friend void set_owner(Object& object, tag_t owner);
    tag_t tag_ = 0;
};

struct Object {
    tag_t tag = 0;
    int type = 0;
    int subtype = 0;
    tag_t part = 0;        // owning part (a part owns itself)
    std::string name;
    int layer = 1;
    int colour = 0;
    bool blanked = false;
    int status = HM_OBJ_ALIVE;
    std::map<std::string, Attribute> attributes;

    // Geometry, whichever the kind uses.
    std::array<double, 3> point{};     // point objects
    Handle(Geom_Curve) curve;          // curve objects, in OCCT's own parameter range
    // The kernel parameters of `curve` at normalised 0 and 1 and the curve
    // they were read from (see kernel_range() in geometry/geometry.h).
    Handle(Geom_Curve) range_of;
    double range_first = 0.0, range_last = 0.0;
    Handle(Geom_Surface) surface;      // plane and datum objects
    TopoDS_Shape shape;                // bodies, sheets, faces, edges
    OwnerTag owner;                    // face or edge: its body; feature: its body
    std::vector<tag_t> subtags;        // body: faces then edges, tagged on first request
    bool subtags_made = false;
    std::array<int, 2> grid_counts{};  // faces: u and v lines of the display grid

    // Kind-specific record (part data, coordinate system, feature, component,
    // tag set, ...). Must be a copyable value: undo marks copy it.
    std::any data;

    // Display: the line font (0 solid, 5 dotted, ...).
    int font = 0;
};

// A scenario part (vornesk.h): its master's part file, its scenario name,
// and whether it is the scenario the master opens with.
struct ScenarioRecord {
    std::string master_file;
    std::string name;
    bool active = false;
};

// The object table: the objects in tag order, an index from a tag to its
// object, the index of what each object owns, and the changes since each
// open undo mark.
//
// Tags are handed out in increasing order and never reused, so the index is
// addressed by the tag itself, in pages of kPageSize tags; a page whose
// objects are all gone is freed, so a run of tags that a deletion or an undo
// dropped costs a null entry per page.
//
// Undo. An undo mark opens a change set; the first time an object is handed
// out for writing (find(), erase()) after that, the set keeps a copy of it as
// it was, and an object made after it is noted as absent. A set thus holds
// what changed, not the table, and rolling back to a set puts those objects
// back in place (an object kept keeps its address). Objects are only written
// through what find() and add() answer within one host call, so a mark set
// between the two cannot miss a change. Iteration is read-only for that
// reason: a change to an object met while iterating goes through find().
class ObjectTable {
public:
    using Tree = std::map<tag_t, Object>;
    using const_iterator = Tree::const_iterator;

    ObjectTable() = default;
    ObjectTable(const ObjectTable&) = delete;
    ObjectTable& operator=(const ObjectTable&) = delete;
    ~ObjectTable() = default;

    // The object of a tag, to read or change; null for a tag of no object
    // (0 included).
    Object* find(tag_t tag) {
        Slot* s = slot_of(tag);
        if (!s) return nullptr;
        if (s->noted_in != open_set_) note_change(*s);
        return &s->object->second;
    }
    // A new, default object under a tag of no object.
    Object& add(tag_t tag);
    // Removes the object of the tag, if any.
    void erase(tag_t tag);
    // Removes every object and every change set.
    void clear();

    const_iterator begin() const { return tree_.begin(); }
    const_iterator end() const { return tree_.end(); }
    // The first object of a tag greater than `tag`.
    const_iterator upper_bound(tag_t tag) const { return tree_.upper_bound(tag); }
    size_t size() const { return tree_.size(); }
    bool empty() const { return tree_.empty(); }

    // The objects whose owner is `owner` (null: none). set_owner() keeps this
    // in step through move_owner().
    const std::set<tag_t>* dependants_of(tag_t owner) const;
    void move_owner(tag_t object, tag_t from, tag_t to);

    // Change sets, one per open undo mark, oldest first. open_change_set()
    // starts the newest; roll_back(i) puts the objects back as they were when
    // set i was opened, drops the newer sets and leaves set i open and empty;
    // close_change_set(i) forgets set i, its changes passing to the set
    // before it (the changes since that one's mark); close_change_sets()
    // forgets them all. A set the table does not hold (after clear()) is
    // ignored.
    void open_change_set();
    void roll_back(size_t set);
    void close_change_set(size_t set);
    void close_change_sets();

private:
    static constexpr unsigned kPageBits = 9;
    static constexpr tag_t kPageSize = tag_t{1} << kPageBits;
    using iterator = Tree::iterator;
    struct Slot {
        iterator object{};        // a value-initialised iterator: no object
        unsigned noted_in = 0;    // the change set that holds its copy (0: none)
    };
    struct Page {
        std::array<Slot, kPageSize> slots{};
        unsigned used = 0;
    };
    // The objects as they were when the set was opened: a copy of each
    // object changed or deleted since, nothing for one made since.
    struct ChangeSet {
        unsigned id = 0;
        std::map<tag_t, std::optional<Object>> before;
    };

    Slot* slot_of(tag_t tag) {
        // A tag below the first page wraps round to beyond the last.
        const tag_t page = (tag >> kPageBits) - first_page_;
        if (page >= pages_.size()) return nullptr;
        Page* p = pages_[page].get();
        if (!p) return nullptr;
        Slot& s = p->slots[tag & (kPageSize - 1)];
        return s.object != iterator{} ? &s : nullptr;
    }
    Slot& index(iterator it);
    void remove(tag_t tag);
    void put_back(tag_t tag, Object&& before);
    void note_change(Slot& slot);

    Tree tree_;
    std::vector<std::unique_ptr<Page>> pages_;   // pages first_page_, first_page_ + 1, ...
    tag_t first_page_ = 0;
    std::map<tag_t, std::set<tag_t>> dependants_;
    std::vector<ChangeSet> change_sets_;
    unsigned open_set_ = 0;    // the newest set's id, 0 with none open
    unsigned last_set_ = 0;    // the last id given
};

// The model but its objects: small, so an undo mark keeps a copy of it.
struct ModelState {
    tag_t work_part = 0;
    tag_t display_part = 0;
    RuleStore rules;
    std::vector<tag_t> logged_for_deletion;
    // Motion: the current mechanism of each part that has its motion
    // environment (HM_MOTION_initialize).
    std::map<tag_t, tag_t> mechanisms;
    // The vehicle coordinate system (VD_get_csys): origin and rows of axes.
    std::array<double, 3> vehicle_origin{};
    std::array<double, 9> vehicle_axes{1, 0, 0, 0, 1, 0, 0, 0, 1};
    // The scenario parts of the loaded parts, by scenario part.
    std::map<tag_t, ScenarioRecord> scenarios;
    // How components of assemblies load (HM_ASSEM_options_t, field by field).
    std::array<int, 10> assembly_options{1, 1, 0, 0, 1, 1, 0, 1, 0, 0};
};

struct Model : ModelState {
    ObjectTable objects;
};

// The one host state: the model and what is not undone (tag counter,
// sessions, sinks live elsewhere). The model and the tag counter are read
// through model(), find() and last_tag(), which every entry point calls, so
// these are inline; only objects.cpp names the two variables themselves.
extern Model g_model;
extern tag_t g_last_tag;
inline Model& model() { return g_model; }

// Host-internal object kind of tag sets (OM_create_tag_set); not an object a
// user counts.
constexpr int kTagSetType = 1001;

// Object table access. find() answers null for 0, unknown or deleted tags.
inline Object* find(tag_t tag) {
    Object* o = g_model.objects.find(tag);
    return o && o->status == HM_OBJ_ALIVE ? o : nullptr;
}
Object* find(tag_t tag, int type);         // also checks the type
Object& create(int type, int subtype, tag_t part = 0);  // part 0: the work part
tag_t next_tag();
inline tag_t last_tag() { return g_last_tag; }  // the last tag next_tag() gave (0: none yet)
void erase(tag_t tag);                     // removes the object and what it owns
// Makes `owner` (0: none) the owner of an object of the model: the object is
// deleted with it.
void set_owner(Object& object, tag_t owner);
// Empties the model; tags are never reused within a process, so a stale tag
// from an earlier test never names a new object.
void reset_objects();
PartData* part_data(tag_t part);           // null when tag is not a part
PartData* work_part_data();                // null without a work part
// Makes the part (0: none) the work part and sets the kernel factors
// (pxsfac) by its units: the kernel is in metres, so {0.001, 1000} for a
// millimetre part (and without a part), {0.0254, 1 / 0.0254} for an inch
// part. Every change of the work part goes through here.
void set_work_part(tag_t part);

// Creates a feature of the given kind for a body (or other object) of the
// work part, recorded in the made object's `owner`-free feature list; the
// feature is deleted with its body.
Object& create_feature(const char* kind, tag_t body, const std::vector<tag_t>& objects = {});

// Converts a length in millimetres into the work part's units.
double mm_to_part(double mm);

// The work part's distance tolerance (0.01 without a part).
double distance_tolerance();

// The record of a coordinate-system object; null with HM_ERR_INVALID_TAG
// or HM_ERR_WRONG_TYPE in *result.
CsysData* csys_data(tag_t csys, int* result);
// The frame of a coordinate-system object, the absolute frame for tag 0: 0,
// HM_ERR_INVALID_TAG or HM_ERR_WRONG_TYPE.
int frame_of(tag_t csys, CsysData& frame);

// Features that made or changed a body, in creation order.
std::vector<tag_t> features_of_body(tag_t body);

// The items of a host list in order (none for a null list).
std::vector<tag_t> list_items(hm_list_p_t list);
// A new host list of the tags in *list: 0, or the host code of a failure.
int new_list(const std::vector<tag_t>& tags, hm_list_p_t* list);
// A copy of the tags in a new array of the memory manager; null when there
// are none.
tag_t* tag_array(const std::vector<tag_t>& tags);

}  // namespace host

#endif
