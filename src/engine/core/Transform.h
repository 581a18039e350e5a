#pragma once
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

// Position, rotation and scale in a parent-child hierarchy. World values are cached and
// recomputed lazily; every change of the world pose bumps changeVersion().
class Transform final : public Component {
    LS_COMPONENT(Transform, Component)

    Vector3 localPosition() const { return m_LocalPosition; }
    Quaternion localRotation() const { return m_LocalRotation; }
    Vector3 localScale() const { return m_LocalScale; }
    void SetLocalPosition(const Vector3& p);
    void SetLocalRotation(const Quaternion& q);
    void SetLocalScale(const Vector3& s);
    void SetLocalPositionAndRotation(const Vector3& p, const Quaternion& q);

    Vector3 position() const;
    Quaternion rotation() const;
    Vector3 lossyScale() const;
    void SetPosition(const Vector3& p);
    void SetRotation(const Quaternion& q);
    void SetPositionAndRotation(const Vector3& p, const Quaternion& q);

    Vector3 eulerAngles() const;
    void SetEulerAngles(const Vector3& degrees);
    Vector3 localEulerAngles() const;
    void SetLocalEulerAngles(const Vector3& degrees);

    Vector3 forward() const;
    Vector3 right() const;
    Vector3 up() const;

    const Matrix4x4& localToWorldMatrix() const;
    Matrix4x4 worldToLocalMatrix() const;

    Vector3 TransformPoint(const Vector3& p) const;
    Vector3 InverseTransformPoint(const Vector3& p) const;
    Vector3 TransformDirection(const Vector3& d) const;  // rotation only
    Vector3 InverseTransformDirection(const Vector3& d) const;
    Vector3 TransformVector(const Vector3& v) const;  // rotation and scale
    Vector3 InverseTransformVector(const Vector3& v) const;

    void Translate(const Vector3& delta, bool relativeToSelf = true);
    void Rotate(const Vector3& eulerDegrees, bool relativeToSelf = true);
    void RotateAround(const Vector3& point, const Vector3& axis, float degrees);
    void LookAt(const Vector3& worldPoint, const Vector3& worldUp = Vector3::up);
    void LookAt(const Transform* target, const Vector3& worldUp = Vector3::up);

    Transform* parent() const { return m_Parent; }
    Transform* root() const;
    // worldPositionStays keeps the world pose; otherwise the local values are kept.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    bool IsChildOf(const Transform* ancestor) const;  // itself included

    int childCount() const { return static_cast<int>(m_Children.size()); }
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& children() const { return m_Children; }
    // A child path such as "Body/Arm/Hand"; null when any segment is missing.
    Transform* Find(std::string_view path) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    // "Root/Child/Grandchild".
    std::string GetPath() const;

    uint64_t changeVersion() const { return m_ChangeVersion; }
    // Grows with every changeVersion() of any transform: a server that mirrors poses can skip
    // its scan while nothing has moved.
    static uint64_t globalChangeVersion() { return s_GlobalChangeVersion; }

    void VisitFields(FieldVisitor& v) override;

    // Engine internals.
    void AttachChildInternal(Transform* child, int index = -1);
    void DetachChildInternal(Transform* child);
    void SetParentRawInternal(Transform* parent) { m_Parent = parent; }
    // A component that places this transform itself (a UI rect): it hears every write of the
    // local position that is not its own, so it can place the transform again.
    void SetDriverInternal(Component* driver) { m_Driver = driver; }
    Component* driverInternal() const { return m_Driver.get(); }

private:
    void MarkDirty();
    void UpdateWorld() const;
    void LocalPositionWritten() {
        if (Component* d = m_Driver.get()) d->OnDrivenTransformMovedInternal();
    }

    Vector3 m_LocalPosition{0, 0, 0};
    Quaternion m_LocalRotation = Quaternion::identity;
    Vector3 m_LocalScale{1, 1, 1};
    Transform* m_Parent = nullptr;
    std::vector<Transform*> m_Children;

    mutable bool m_WorldDirty = true;
    mutable Matrix4x4 m_LocalToWorld = Matrix4x4::identity;
    mutable Quaternion m_WorldRotation = Quaternion::identity;
    mutable Vector3 m_LossyScale{1, 1, 1};
    uint64_t m_ChangeVersion = 1;
    Ref<Component> m_Driver;
    static inline uint64_t s_GlobalChangeVersion = 1;
};

}  // namespace engine
