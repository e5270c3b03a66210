// The archive type the table loaders take, declared without its header.
#pragma once

namespace kelvanor::formats::grf {
class GrfArchive;
}  // namespace kelvanor::formats::grf

namespace kelvanor::formats {
using grf::GrfArchive;
}  // namespace kelvanor::formats
