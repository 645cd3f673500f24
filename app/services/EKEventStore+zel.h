#pragma once
// The calendar permission, treated as granted on systems before 6.

namespace zel {
// 0 not determined, 1 restricted, 2 denied, 3 authorised.
long zelAuthorizationStatusForEntityType(long entityType);
}  // namespace zel
