// Nested transactions of the shared folder: a depth count, so that only the outermost one
// reaches the hooks.
#include "store/shared_folder.h"

namespace store {

namespace {

SharedFolderHooks shared_folder_hooks;
int open_transactions = 0;

}  // namespace

void SetSharedFolderHooks(SharedFolderHooks hooks) {
  shared_folder_hooks = hooks;
}

bool SharedFolderTransactionOpen() {
  return open_transactions > 0;
}

SharedFolderTransaction::SharedFolderTransaction() {
  if (open_transactions++ == 0 && shared_folder_hooks.begin != nullptr) {
    shared_folder_hooks.begin();
  }
}

SharedFolderTransaction::~SharedFolderTransaction() {
  End();
}

void SharedFolderTransaction::End() {
  if (!open_) {
    return;
  }
  open_ = false;
  if (--open_transactions == 0 && shared_folder_hooks.end != nullptr) {
    shared_folder_hooks.end();
  }
}

}  // namespace store
