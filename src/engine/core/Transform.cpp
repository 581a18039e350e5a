/*
 * Stores each pose as local position, rotation and scale, and derives the world pose from the
 * parent chain on demand. A write to a local value marks the transform and its descendants dirty;
 * the next world read goes through UpdateWorld(), which refreshes the ancestors first. World
 * setters convert their argument into the parent's space and end in the local setters, so caching
 * and driver notification stay in one place. SetParent() ties this to the scenes: it moves the
 * links, the root lists and, if needed, the subtree's objects, then tells the components.
 */
#include "engine/core/Transform.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/serialize/FieldVisitor.h"

namespace engine {
namespace {
// Divides per component, with 0 for a zero divisor, so a flattened axis yields no infinity or NaN:
// (2, 2, 2) by (2, 0, 4) gives (1, 0, 0.5).
Vector3 SafeDivide(const Vector3& a, const Vector3& b) {
    auto d = [](float x, float y) { return y == 0.0f ? 0.0f : x / y; };
    return {d(a.x, b.x), d(a.y, b.y), d(a.z, b.z)};
}
}  // namespace

// Keeps the rule that everything below a dirty transform is dirty. UpdateWorld() upholds the other
// side: a transform becomes clean only after its parent has.
void Transform::MarkDirty() {
    // A dirty transform's descendants are dirty already, so the walk stops there.
    if (m_WorldDirty) return;
    m_WorldDirty = true;
    ++m_ChangeVersion;
    ++s_GlobalChangeVersion;
    for (Transform* c : m_Children) c->MarkDirty();
}

void Transform::UpdateWorld() const {
    if (!m_WorldDirty) return;
    Matrix4x4 local = Matrix4x4::TRS(m_LocalPosition, m_LocalRotation, m_LocalScale);
    if (m_Parent) {
        // The call to localToWorldMatrix() must come first: it brings the parent up to date, and
        // the next two lines read the parent's cached fields directly.
        m_LocalToWorld = m_Parent->localToWorldMatrix() * local;
        m_WorldRotation = m_Parent->m_WorldRotation * m_LocalRotation;
        // A plain product per component, which ignores how the axes are turned against each other:
        // (1, 2, 1) under (2, 2, 2) gives (2, 4, 2).
        m_LossyScale = Vector3::Scale(m_Parent->m_LossyScale, m_LocalScale);
    } else {
        m_LocalToWorld = local;
        m_WorldRotation = m_LocalRotation;
        m_LossyScale = m_LocalScale;
    }
    m_WorldDirty = false;
}

void Transform::SetLocalPosition(const Vector3& p) {
    m_LocalPosition = p;
    m_WorldDirty = false;  // force the walk: MarkDirty returns early on dirty nodes
    MarkDirty();
    LocalPositionWritten();
}
// Normalizes the input, since the world rotations below are products of local ones and would carry
// any length error along. The driver is not told here or in SetLocalScale(); it hears position
// writes only.
void Transform::SetLocalRotation(const Quaternion& q) {
    m_LocalRotation = q.normalized();
    m_WorldDirty = false;
    MarkDirty();
}
void Transform::SetLocalScale(const Vector3& s) {
    m_LocalScale = s;
    m_WorldDirty = false;
    MarkDirty();
}
// Writes both values before one dirty walk and one driver call, so the driver sees the finished
// pose.
void Transform::SetLocalPositionAndRotation(const Vector3& p, const Quaternion& q) {
    m_LocalPosition = p;
    m_LocalRotation = q.normalized();
    m_WorldDirty = false;
    MarkDirty();
    LocalPositionWritten();
}

const Matrix4x4& Transform::localToWorldMatrix() const {
    UpdateWorld();
    return m_LocalToWorld;
}
Matrix4x4 Transform::worldToLocalMatrix() const {
    return localToWorldMatrix().inverse();
}

Vector3 Transform::position() const {
    return localToWorldMatrix().GetPosition();
}
Quaternion Transform::rotation() const {
    UpdateWorld();
    return m_WorldRotation;
}
Vector3 Transform::lossyScale() const {
    UpdateWorld();
    return m_LossyScale;
}

// The world point becomes a local one through the parent's inverse; a root's local space is the
// world itself.
void Transform::SetPosition(const Vector3& p) {
    SetLocalPosition(m_Parent ? m_Parent->InverseTransformPoint(p) : p);
}
void Transform::SetRotation(const Quaternion& q) {
    // World rotation is parent * local, so local is inverse(parent) * world.
    SetLocalRotation(m_Parent ? Quaternion::Inverse(m_Parent->rotation()) * q : q);
}
void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
    if (m_Parent)
        SetLocalPositionAndRotation(m_Parent->InverseTransformPoint(p),
                                    Quaternion::Inverse(m_Parent->rotation()) * q);
    else
        SetLocalPositionAndRotation(p, q);
}

Vector3 Transform::eulerAngles() const {
    return rotation().eulerAngles();
}
void Transform::SetEulerAngles(const Vector3& d) {
    SetRotation(Quaternion::Euler(d));
}
Vector3 Transform::localEulerAngles() const {
    return m_LocalRotation.eulerAngles();
}
void Transform::SetLocalEulerAngles(const Vector3& d) {
    SetLocalRotation(Quaternion::Euler(d));
}

Vector3 Transform::forward() const {
    return rotation() * Vector3::forward;
}
Vector3 Transform::right() const {
    return rotation() * Vector3::right;
}
Vector3 Transform::up() const {
    return rotation() * Vector3::up;
}

Vector3 Transform::TransformPoint(const Vector3& p) const {
    return localToWorldMatrix().MultiplyPoint3x4(p);
}
// Recurses to the root first, then each level undoes its own part on the way back. For a root at
// (1, 0, 0) with scale 2 and no rotation, (5, 0, 0) becomes (4, 0, 0), then (2, 0, 0). A zero
// scale gives 0 on that axis.
Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
    // Without the general inverse: undo translation, rotation and scale step by step up the chain.
    Vector3 local = m_Parent ? m_Parent->InverseTransformPoint(p) : p;
    return SafeDivide(Quaternion::Inverse(m_LocalRotation) * (local - m_LocalPosition), m_LocalScale);
}
Vector3 Transform::TransformDirection(const Vector3& d) const {
    return rotation() * d;
}
Vector3 Transform::InverseTransformDirection(const Vector3& d) const {
    return Quaternion::Inverse(rotation()) * d;
}
Vector3 Transform::TransformVector(const Vector3& v) const {
    return localToWorldMatrix().MultiplyVector(v);
}
// The same walk as InverseTransformPoint() without subtracting positions, because a vector has no
// origin.
Vector3 Transform::InverseTransformVector(const Vector3& v) const {
    Vector3 local = m_Parent ? m_Parent->InverseTransformVector(v) : v;
    return SafeDivide(Quaternion::Inverse(m_LocalRotation) * local, m_LocalScale);
}

void Transform::Translate(const Vector3& delta, bool relativeToSelf) {
    SetPosition(position() + (relativeToSelf ? TransformDirection(delta) : delta));
}
// The order of the product picks the axes: r on the right turns about the transform's own axes, r
// on the left about the world's.
void Transform::Rotate(const Vector3& euler, bool relativeToSelf) {
    Quaternion r = Quaternion::Euler(euler);
    if (relativeToSelf)
        SetLocalRotation(m_LocalRotation * r);
    else
        SetRotation(r * rotation());
}
// Turns the offset from the point and the orientation by the same rotation, so the distance to the
// point is kept. At (1, 0, 0), 180 degrees about the y axis through the origin leads to (-1, 0,
// 0).
void Transform::RotateAround(const Vector3& point, const Vector3& axis, float degrees) {
    Quaternion q = Quaternion::AngleAxis(degrees, axis);
    SetPositionAndRotation(point + q * (position() - point), q * rotation());
}
void Transform::LookAt(const Vector3& worldPoint, const Vector3& worldUp) {
    Vector3 dir = worldPoint - position();
    // A target closer than 1e-6 units gives no usable direction, so the rotation is kept.
    if (dir.sqrMagnitude() < 1e-12f) return;
    SetRotation(Quaternion::LookRotation(dir, worldUp));
}
void Transform::LookAt(const Transform* target, const Vector3& worldUp) {
    if (target) LookAt(target->position(), worldUp);
}

Transform* Transform::root() const {
    const Transform* t = this;
    while (t->m_Parent) t = t->m_Parent;
    return const_cast<Transform*>(t);
}

bool Transform::IsChildOf(const Transform* ancestor) const {
    for (const Transform* t = this; t; t = t->m_Parent)
        if (t == ancestor) return true;
    return false;
}

// Moves this transform and its subtree under a new parent, or to the scene's roots when parent is
// null. The order matters: read the world pose, unlink, change scene, link, rewrite the local
// values, and only then notify.
void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == m_Parent) return;
    // Would close a loop and make each walk up or down the chain endless. IsChildOf() counts the
    // transform itself, so parenting to itself is refused too.
    if (parent && parent->IsChildOf(this)) {
        Debug::LogErrorFormat("Cannot make '{}' a child of its own descendant '{}'.", gameObject()->name(),
                              parent->gameObject()->name());
        return;
    }
    // Read before unlinking, while the old parent chain still defines the world pose.
    Vector3 wp = position();
    Quaternion wr = rotation();
    Vector3 ws = lossyScale();

    GameObject* go = gameObject();
    Scene* oldScene = go->scene();
    if (m_Parent) {
        m_Parent->DetachChildInternal(this);
    } else if (oldScene) {
        oldScene->RemoveRootInternal(this);
    }
    // Without a new parent the object stays in its scene and becomes a root there.
    Scene* newScene = parent ? parent->gameObject()->scene() : oldScene;
    if (newScene != oldScene && oldScene && newScene) {
        // The whole subtree moves to the parent's scene.
        std::vector<Transform*> stack{this};
        while (!stack.empty()) {
            Transform* t = stack.back();
            stack.pop_back();
            // Each object leaves the old scene and enters the new one in a single step; the
            // parent-child links inside the subtree stay untouched.
            newScene->AdoptObjectInternal(oldScene->ReleaseObjectInternal(t->gameObject()));
            for (Transform* c : t->m_Children) stack.push_back(c);
        }
    }
    if (parent) {
        parent->AttachChildInternal(this);
    } else if (newScene) {
        newScene->AddRootInternal(this);
    }

    // Solves for the local values that give the old world pose under the new parent. At world (12,
    // 0, 0), under an unrotated, unscaled parent at (10, 0, 0), the local position becomes (2, 0,
    // 0).
    if (worldPositionStays) {
        if (parent) {
            m_LocalPosition = parent->InverseTransformPoint(wp);
            m_LocalRotation = (Quaternion::Inverse(parent->rotation()) * wr).normalized();
            m_LocalScale = SafeDivide(ws, parent->lossyScale());
        } else {
            m_LocalPosition = wp;
            m_LocalRotation = wr;
            m_LocalScale = ws;
        }
    }
    // The world reads above left a clean cache built on the old chain. It has to be dropped even
    // when the local values did not change.
    m_WorldDirty = false;
    MarkDirty();
    if (worldPositionStays) LocalPositionWritten();

    // Runs once links and local values are final, so whatever reacts to it finds the new
    // hierarchy.
    go->RefreshActiveInternal(true);
    if (go->isLiveInternal()) {
        // The whole subtree has a new chain of parents.
        std::vector<Transform*> stack{this};
        while (!stack.empty()) {
            Transform* t = stack.back();
            stack.pop_back();
            // A callback may destroy this transform, so the reference is tested before its
            // children are read. The loop below indexes and asks for the size again each time
            // because callbacks may also change the component list.
            Ref<Transform> alive = t;
            GameObject* g = t->gameObject();
            for (size_t i = 0; i < g->components().size(); ++i)
                g->components()[i]->OnTransformParentChangedInternal();
            if (!alive) continue;
            for (Transform* c : t->m_Children) stack.push_back(c);
        }
    }
}

// Only sets the links: the caller has already detached the child and must mark it dirty, as
// SetParent() does. With three children, index 1 inserts after the first, while -1 or 3 appends.
void Transform::AttachChildInternal(Transform* child, int index) {
    child->m_Parent = this;
    if (index < 0 || index >= static_cast<int>(m_Children.size()))
        m_Children.push_back(child);
    else
        m_Children.insert(m_Children.begin() + index, child);
}

void Transform::DetachChildInternal(Transform* child) {
    std::erase(m_Children, child);
    child->m_Parent = nullptr;
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) {
        Debug::LogErrorFormat("Transform child out of bounds: {} of {}", index, childCount());
        return nullptr;
    }
    return m_Children[static_cast<size_t>(index)];
}

// Walks one name per segment, and the first child with a matching name wins. Empty and "."
// segments stay where they are, so "Body//Hand" equals "Body/Hand" and an empty path returns this
// transform.
Transform* Transform::Find(std::string_view path) const {
    const Transform* cur = this;
    size_t start = 0;
    // start may equal the size after a trailing slash: "Body/" then yields one last empty segment
    // and ends at Body.
    while (cur && start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string_view seg =
            path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        if (!seg.empty() && seg != ".") {
            const Transform* next = nullptr;
            for (Transform* c : cur->m_Children)
                if (c->gameObject()->name() == seg) {
                    next = c;
                    break;
                }
            cur = next;
        }
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return const_cast<Transform*>(cur);
}

// Roots are ordered by their scene's root list. A transform with neither parent nor scene answers
// 0.
int Transform::GetSiblingIndex() const {
    const std::vector<Transform*>* list = nullptr;
    if (m_Parent)
        list = &m_Parent->m_Children;
    else if (gameObject()->scene())
        list = &gameObject()->scene()->roots();
    if (!list) return 0;
    for (size_t i = 0; i < list->size(); ++i)
        if ((*list)[i] == this) return static_cast<int>(i);
    return 0;
}

void Transform::SetSiblingIndex(int index) {
    if (m_Parent) {
        std::erase(m_Parent->m_Children, this);
        // Clamped after the removal, so the limit is the number of other children: with three
        // children, index 5 becomes 2, the last place.
        index = std::clamp(index, 0, static_cast<int>(m_Parent->m_Children.size()));
        m_Parent->m_Children.insert(m_Parent->m_Children.begin() + index, this);
    } else if (Scene* s = gameObject()->scene()) {
        s->RemoveRootInternal(this);
        s->AddRootInternal(this, index);
    }
}

void Transform::SetAsLastSibling() {
    // Larger than any real child count, so under a parent the clamp turns it into the last place.
    SetSiblingIndex(1 << 30);
}

std::string Transform::GetPath() const {
    std::string path = gameObject()->name();
    for (const Transform* t = m_Parent; t; t = t->m_Parent) path = t->gameObject()->name() + "/" + path;
    return path;
}

// Hands the visitor copies, so a visitor that only writes out leaves the transform and its cache
// alone. Values read in get the same treatment as in the setters: normalized rotation, dirty walk,
// driver call.
void Transform::VisitFields(FieldVisitor& v) {
    Vector3 p = m_LocalPosition;
    Quaternion r = m_LocalRotation;
    Vector3 s = m_LocalScale;
    v.Field("position", p);
    v.Field("rotation", r);
    v.Field("scale", s);
    if (v.reading()) {
        m_LocalPosition = p;
        m_LocalRotation = r.normalized();
        m_LocalScale = s;
        m_WorldDirty = false;
        MarkDirty();
        LocalPositionWritten();
    }
}

}  // namespace engine
