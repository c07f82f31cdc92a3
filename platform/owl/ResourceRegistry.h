// Resources held as data, found by number or by a name matched without regard to case. R has
// the fields `id` and `name` (null for a resource known by number).
#pragma once

#include "platform/gdi/GdiDefs.h"
#include "platform/kernel/Ascii.h"

#include <cstdint>
#include <vector>

namespace mirelo::owl {

template <class R> class ResourceRegistry {
  public:
    // A later resource of the same name or number replaces the earlier one.
    void add(std::vector<R> resources) {
        for (R& r : resources) {
            const LPCSTR key = r.name ? r.name : MAKEINTRESOURCE(r.id);
            std::erase_if(all_, [&](const R& old) { return matches(old, key); });
            all_.push_back(std::move(r));
        }
    }
    const R* find(LPCSTR name) const {
        if (!name) return nullptr;
        for (const R& r : all_)
            if (matches(r, name)) return &r;
        return nullptr;
    }

  private:
    static bool matches(const R& r, LPCSTR name) {
        if (IS_INTRESOURCE(name))
            return !r.name && r.id == int(reinterpret_cast<std::uintptr_t>(name));
        return r.name && kernel::EqualsIgnoringCase(r.name, name);
    }
    std::vector<R> all_;
};

} // namespace mirelo::owl
