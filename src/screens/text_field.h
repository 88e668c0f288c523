// A handle on one text field of a record, so that tables of prompts, captions and page lines
// can name the field they store into or read from.
#pragma once

#include <string_view>

#include "store/program_info.h"

namespace screens {

struct TextField {
  // Stores typed text by the common text-field rule (cut to the width less one, NUL-filled).
  void (*store)(store::program_info& record, std::string_view entry);
  // The field's text, never read past its width.
  std::string_view (*read)(const store::program_info& record);
};

// The handle on the field `Member` of program_info, e.g. FieldOf<&store::program_info::title>.
template <auto Member>
constexpr TextField FieldOf() {
  return TextField{
      [](store::program_info& record, std::string_view entry) {
        store::StoreField(record.*Member, entry);
      },
      [](const store::program_info& record) { return store::FieldText(record.*Member); },
  };
}

}  // namespace screens
