// The open-addressing form of a map keyed by what a server chooses: keys
// and values lie in one array, so a lookup reads one or two cache lines
// where a node map follows a pointer per key. Hashed with the seeded
// hasher, whose mix spreads the key over every bit the table places by.
//
// The one rule of its use: an insert or an erase may move every value, so
// no reference, pointer or iterator into it is kept across either; look the
// key up again. It therefore holds small values found by key (a unit's place
// among the units, a unit's animation clock), never a value something else
// points into.
//
// Owns: `ServerKeyedFlatMap`. Threads: as the map's owner. Failure: none
// (allocation failure throws as any standard container does).
#pragma once

#include <kelvanor/common/seeded_hash.hpp>

#include <boost/unordered/unordered_flat_map.hpp>

namespace kelvanor::common {

template <class K, class V>
using ServerKeyedFlatMap =
    boost::unordered_flat_map<K, V, SeededHash<K>, seeded_hash_detail::KeyEqual<K>>;

}  // namespace kelvanor::common
