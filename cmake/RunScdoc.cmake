# cmake -DIN=page.1.scd -DOUT=page.1 -P RunScdoc.cmake: one manual page from
# its scdoc source, then OUT.gz beside it, compressed as Debian wants it
# (gzip -9n: the best compression, no name or time stamp in the file).
execute_process(COMMAND scdoc INPUT_FILE ${IN} OUTPUT_FILE ${OUT} RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  file(REMOVE ${OUT})
  message(FATAL_ERROR "scdoc failed on ${IN}")
endif()
execute_process(COMMAND gzip -9n -c ${OUT} OUTPUT_FILE ${OUT}.gz RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  file(REMOVE ${OUT}.gz)
  message(FATAL_ERROR "gzip failed on ${OUT}")
endif()
