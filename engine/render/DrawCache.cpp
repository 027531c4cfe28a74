/*
 * Replays kept triangles while the key bytes match; after a miss, Store slices off what the list
 * gained past the marks Reuse took.
 */
#include "engine/render/DrawCache.h"

bool DrawCache::Reuse(DrawList& list) {
  if (_stored && _next == _key) {
    list.AddTriangles(_vertices, _indices);
    return true;
  }
  _fromVertex = list.vertices().size();
  _fromIndex = list.indices().size();
  return false;
}

void DrawCache::Store(const DrawList& list) {
  _key.swap(_next);
  _stored = true;
  const auto& v = list.vertices();
  const auto& i = list.indices();
  _vertices.assign(v.begin() + static_cast<ptrdiff_t>(_fromVertex), v.end());
  // The list's indices count from the command's first vertex.
  const int shift = list.hasCommand() ? static_cast<int>(_fromVertex - list.commands().back().firstVertex) : 0;
  _indices.resize(i.size() - _fromIndex);
  // A command starting at vertex 100 with the mark at 104 gives shift 4, so index 6 is kept as 2.
  for (size_t k = 0; k < _indices.size(); ++k) _indices[k] = i[_fromIndex + k] - shift;
}
