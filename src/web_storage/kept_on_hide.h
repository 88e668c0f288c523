// The unsaved changes of a page that is being closed or hidden: kept beside the data file
// as a termination signal keeps them on the desktop, but at once, in the page's memory,
// because the browser may end the page before anything it waits for comes back. The page
// then hands the kept file to the browser's storage itself (page.js), asking through the
// C functions this file exports.
#pragma once

namespace web_storage {

// Whether this run kept its unsaved changes so; the page lived on, so they are this run's
// to remove when it ends by Quit.
bool KeptChangesOnHide();

}  // namespace web_storage
