set(deps engine::platform)
# The demo's components exist in development builds only; a release configuration checks that.
if(TARGET engine::demo)
  list(APPEND deps engine::demo)
endif()
