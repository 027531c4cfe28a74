/*
 * Keeps each transform's local position, rotation and scale, and derives its world matrix and
 * rotation on demand. Setters change local values and call MarkDirty, which flags the whole
 * subtree; world getters go through UpdateWorld, which rebuilds a flagged cache from the parent's.
 * World-space setters first convert into the parent's space. Changes to the tree are also
 * announced to GameObject, and a new parent to the current World. The caches and the global
 * version counter have no lock, and even const getters may write the caches.
 */
#include "platform/runtime/transform.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Revisions.h"
#include "engine/core/World.h"
#include "platform/runtime/gameobject.h"
#include "platform/runtime/log.h"

namespace {
uint64_t gPoseVersion = 1;  // only ever grows; comparisons need no reset
uint64_t NextPoseVersion() { return ++gPoseVersion; }
}  // namespace

uint64_t LatestPoseVersion() { return gPoseVersion; }

Quaternion Transform::QuaternionFromEuler(const Vector3& d) {
  // z first, then x, then y: q = qy * qx * qz
  Quaternion qx = glm::angleAxis(d.x * Mathf::Deg2Rad, Vector3(1, 0, 0));
  Quaternion qy = glm::angleAxis(d.y * Mathf::Deg2Rad, Vector3(0, 1, 0));
  Quaternion qz = glm::angleAxis(d.z * Mathf::Deg2Rad, Vector3(0, 0, 1));
  return glm::normalize(qy * qx * qz);
}

// Inverts QuaternionFromEuler. In the matrix of qy * qx * qz, row 1 of column 2 is -sin x; the
// other entries read here carry a factor cos x, which atan2 cancels.
Vector3 Transform::EulerFromQuaternion(const Quaternion& q) {
  glm::mat3 m = glm::mat3_cast(glm::normalize(q));
  auto at = [&](int row, int col) { return m[col][row]; };  // glm is column-major
  float sx = -at(1, 2);
  // Rounding can push the sine slightly past 1, where asin returns NaN.
  sx = std::clamp(sx, -1.0f, 1.0f);
  float x = std::asin(sx);
  float y, z;
  // Near 90 degrees cos x vanishes and only a mix of y and z can be recovered: (90, 30, 10) reads
  // back as about (90, 20, 0), the same orientation.
  if (std::fabs(sx) < 0.99999f) {
    y = std::atan2(at(0, 2), at(2, 2));
    z = std::atan2(at(1, 0), at(1, 1));
  } else {
    // Looking straight up or down: fold the roll into y.
    y = std::atan2(-at(2, 0), at(0, 0));
    z = 0.0f;
  }
  // Snaps to a whole degree within 0.001 to hide rounding noise. 359.9995 would snap to 360, so
  // the last line brings it back to 0.
  auto clean = [](float deg) {
    float r = Mathf::Repeat360(deg);
    if (std::fabs(r - std::round(r)) < 1e-3f) r = std::round(r);
    return r >= 360.0f ? 0.0f : r;
  };
  return {clean(x * Mathf::Rad2Deg), clean(y * Mathf::Rad2Deg), clean(z * Mathf::Rad2Deg)};
}

// Goes on through children that are already dirty, because their versions must grow with each
// move. Since a whole subtree is flagged together, a clean transform has clean ancestors, which
// lets UpdateWorld return early without looking at them.
void Transform::MarkDirty() {
  _dirty = true;
  _version = NextPoseVersion();
  for (Transform* c : _children) c->MarkDirty();
}

void Transform::UpdateWorld() const {
  if (!_dirty) return;
  // Applied right to left: scale, then rotation, then translation.
  glm::mat4 local = glm::translate(glm::mat4(1.0f), _localPosition) * glm::mat4_cast(_localRotation) *
                    glm::scale(glm::mat4(1.0f), _localScale);
  if (_parent) {
    _world = _parent->localToWorldMatrix() * local;
    // Kept apart from the matrix, whose axes also carry scale and can be skewed by it.
    _worldRotation = _parent->rotation() * _localRotation;
  } else {
    _world = local;
    _worldRotation = _localRotation;
  }
  _dirty = false;
}

const glm::mat4& Transform::localToWorldMatrix() const {
  UpdateWorld();
  return _world;
}

// Needs no UpdateWorld: the version changes when a transform is marked, not when its cache is
// rebuilt.
uint64_t Transform::poseVersion() const { return _version; }

Vector3 Transform::position() const {
  UpdateWorld();
  return Vector3(_world[3]);
}

// With an unrotated parent at x = 10 and scale 2, a world x of 14 is stored as local x = 2.
void Transform::SetPosition(const Vector3& p) {
  if (_parent) SetLocalPosition(Vector3(glm::inverse(_parent->localToWorldMatrix()) * glm::vec4(p, 1.0f)));
  else SetLocalPosition(p);
}

Quaternion Transform::rotation() const {
  UpdateWorld();
  return _worldRotation;
}

void Transform::SetRotation(const Quaternion& q) {
  if (_parent) SetLocalRotation(glm::inverse(_parent->rotation()) * q);
  else SetLocalRotation(q);
}

Vector3 Transform::eulerAngles() const { return EulerFromQuaternion(rotation()); }
void Transform::SetEulerAngles(const Vector3& d) { SetRotation(QuaternionFromEuler(d)); }
Vector3 Transform::localEulerAngles() const { return EulerFromQuaternion(_localRotation); }
void Transform::SetLocalEulerAngles(const Vector3& d) { SetLocalRotation(QuaternionFromEuler(d)); }

// Multiplies scales per axis and ignores rotations, so below a rotated parent with uneven scale it
// only approximates the true world scale.
Vector3 Transform::lossyScale() const {
  Vector3 s = _localScale;
  for (Transform* p = _parent; p; p = p->_parent) s *= p->_localScale;
  return s;
}

void Transform::SetLocalPosition(const Vector3& p) {
  // Setting an equal value must not raise the version, or systems that compare versions would redo
  // their work for nothing.
  if (p == _localPosition) return;
  _localPosition = p;
  MarkDirty();
}

// Has no equality test, unlike position and scale: each call counts as a move.
void Transform::SetLocalRotation(const Quaternion& q) {
  _localRotation = glm::normalize(q);
  MarkDirty();
}

void Transform::SetLocalScale(const Vector3& s) {
  if (s == _localScale) return;
  _localScale = s;
  MarkDirty();
}

Vector3 Transform::right() const { return rotation() * Vector3(1, 0, 0); }
Vector3 Transform::up() const { return rotation() * Vector3(0, 1, 0); }

// Multiplying on the right turns about the transform's own axes; on the left it would turn about
// the parent's.
void Transform::Rotate(const Vector3& euler) { SetLocalRotation(_localRotation * QuaternionFromEuler(euler)); }

Vector3 Transform::TransformPoint(const Vector3& local) const {
  return Vector3(localToWorldMatrix() * glm::vec4(local, 1.0f));
}
Vector3 Transform::InverseTransformPoint(const Vector3& world) const {
  return Vector3(glm::inverse(localToWorldMatrix()) * glm::vec4(world, 1.0f));
}
Vector3 Transform::TransformDirection(const Vector3& local) const { return rotation() * local; }

void Transform::SetParent(Transform* parent, bool keepWorld) {
  if (parent == _parent) return;
  // Starts at `parent` itself, so making a transform its own parent is refused too. A cycle would
  // make MarkDirty and the walks up to the root endless.
  for (Transform* p = parent; p; p = p->_parent) {
    if (p == this) {
      Debug::LogWarning("SetParent: '" + gameObject()->name() + "' cannot become a child of its own descendant '" +
                        parent->gameObject()->name() + "'");
      return;
    }
  }
  // Read before the links change; afterwards the old parent that these values depend on is gone.
  Vector3 wp = position();
  Quaternion wr = rotation();
  Vector3 ws = lossyScale();

  if (_parent) std::erase(_parent->_children, this);
  _parent = parent;
  if (_parent) _parent->_children.push_back(this);
  GameObject::NoteHierarchyChange();

  // Without keepWorld the local values stay as they are, so the object moves along into the new
  // parent's space.
  if (keepWorld) {
    if (_parent) {
      _localPosition = Vector3(glm::inverse(_parent->localToWorldMatrix()) * glm::vec4(wp, 1.0f));
      _localRotation = glm::normalize(glm::inverse(_parent->rotation()) * wr);
      Vector3 ps = _parent->lossyScale();
      // World scale 6 under a parent scale of 2 gives local 3. A parent scale of 0 cannot be
      // divided out, so the world scale is kept as the local one.
      auto div = [](float a, float b) { return b != 0.0f ? a / b : a; };
      _localScale = {div(ws.x, ps.x), div(ws.y, ps.y), div(ws.z, ps.z)};
    } else {
      _localPosition = wp;
      _localRotation = wr;
      _localScale = ws;
    }
  }
  // Needed in both cases, as the fields above were written without their setters and a new parent
  // changes the world pose even when local values stay. The World is told last, once links and
  // pose agree.
  MarkDirty();
  if (World* w = World::Current()) w->OnReparented(gameObject());
}

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= childCount()) return nullptr;
  return _children[index];
}

// Walks one name per level, as in "Body/Arm". The first live child with a matching name is taken
// without backtracking, so a later sibling of the same name is not tried. An empty path returns
// this transform.
Transform* Transform::Find(std::string_view path) const {
  const Transform* cur = this;
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const Transform* next = nullptr;
    for (Transform* c : cur->_children) {
      if (!c->gameObject()->IsDestroyPending() && c->gameObject()->name() == part) {
        next = c;
        break;
      }
    }
    if (!next) return nullptr;
    cur = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<Transform*>(cur);
}

Transform* Transform::root() const {
  const Transform* t = this;
  while (t->_parent) t = t->_parent;
  return const_cast<Transform*>(t);
}

// A transform counts as a child of itself.
bool Transform::IsChildOf(const Transform* ancestor) const {
  for (const Transform* t = this; t; t = t->_parent)
    if (t == ancestor) return true;
  return false;
}

int Transform::GetSiblingIndex() const {
  if (!_parent) {
    // Roots have no parent list to search, so their order comes from the scene; without a scene
    // the index is 0.
    auto roots = gameObject()->scene() ? gameObject()->scene()->GetRootGameObjects() : std::vector<GameObject*>{};
    auto it = std::find(roots.begin(), roots.end(), gameObject());
    return it == roots.end() ? 0 : static_cast<int>(it - roots.begin());
  }
  auto it = std::find(_parent->_children.begin(), _parent->_children.end(), this);
  return static_cast<int>(it - _parent->_children.begin());
}

void Transform::SetSiblingIndex(int index) {
  if (!_parent) return;  // root order follows the scene's object list
  auto& sib = _parent->_children;
  std::erase(sib, this);
  // Clamped after the removal, so the largest index means last: moving A to 5 in A, B, C leaves
  // two siblings, clamps to 2 and gives B, C, A.
  index = std::clamp(index, 0, static_cast<int>(sib.size()));
  sib.insert(sib.begin() + index, this);
  GameObject::NoteHierarchyChange();
}
