# Stamps the page with the id of its build: a digest of every file the site serves, so that
# any change to the program or the page makes a new id. The id goes into index.html, which
# the page compares with its service worker's, and into service-worker.js, whose cache it
# names; the browser sees a changed worker and installs the new build beside the old.
#
#   cmake -DSOURCE=<web folder> -DSITE=<site folder> -DTITLE=<page title>
#         -DSERVED=<files of the site, relative to it, between commas> -P stamp_build.cmake
string(REPLACE "," ";" SERVED "${SERVED}")
set(digests "")
foreach(template index.html service-worker.js)
  file(SHA256 ${SOURCE}/${template} digest)
  string(APPEND digests "${template} ${digest}\n")
endforeach()
foreach(served ${SERVED})
  file(SHA256 ${SITE}/${served} digest)
  string(APPEND digests "${served} ${digest}\n")
endforeach()
string(SHA256 build_digest "${digests}")
string(SUBSTRING ${build_digest} 0 16 ZANDREL_BUILD_ID)
set(ZANDREL_TITLE ${TITLE})
configure_file(${SOURCE}/index.html ${SITE}/index.html @ONLY)
configure_file(${SOURCE}/service-worker.js ${SITE}/service-worker.js @ONLY)
