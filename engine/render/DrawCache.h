// DrawCache: the triangles a renderer built last time, kept with everything
// they were built from. A renderer whose inputs are the same again copies
// them into the list instead of building them: most of a level stands still,
// and building shapes costs more than copying their vertices.
//
//   cache.BeginKey();
//   cache.Add(transformXf); cache.Add(_size); cache.Add(std::span(_points)); ...
//   list.Begin(...);
//   if (cache.Reuse(list)) return;
//   ... build into list ...
//   cache.Store(list);
//
// The key is compared as bytes, so two inputs that would draw differently
// (0 and -0, say) never match. What is copied is exactly what was built.
#pragma once

#include <cstdint>
#include <span>
#include <type_traits>
#include <vector>

#include "engine/render/DrawList.h"

class DrawCache {
 public:
  // Starts the key of this build; Add every input the drawing depends on.
  void BeginKey() { _next.clear(); }
  template <class T>
  void Add(const T& value) {
    static_assert(std::is_trivially_copyable_v<T>, "keys are compared as bytes");
    AddBytes(&value, sizeof(T));
  }
  template <class T>
  void Add(std::span<const T> values) {
    static_assert(std::is_trivially_copyable_v<T>, "keys are compared as bytes");
    Add(values.size());
    AddBytes(values.data(), values.size_bytes());
  }

  // When the key just built is the one stored with the triangles, appends
  // them to the list's current command and says so; otherwise notes where
  // the list stands, for Store once the triangles are built.
  bool Reuse(DrawList& list);
  // Keeps the key just built and what the list's current command gained
  // since Reuse.
  void Store(const DrawList& list);

 private:
  void AddBytes(const void* bytes, size_t count) {
    const auto* from = static_cast<const uint8_t*>(bytes);
    _next.insert(_next.end(), from, from + count);
  }

  std::vector<uint8_t> _key, _next;
  std::vector<DrawVertex> _vertices;
  std::vector<int> _indices;  // relative to the first of _vertices
  bool _stored = false;
  size_t _fromVertex = 0, _fromIndex = 0;  // where the list stood at Reuse
};
