# Included by a script's checks: the game's log has no error line.
if(OUTPUT MATCHES "\\[error\\]")
  string(REGEX MATCHALL "\\[error\\][^\n]*" lines "${OUTPUT}")
  message(FATAL_ERROR "the log has errors:\n${lines}")
endif()
