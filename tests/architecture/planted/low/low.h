// A lower folder that reaches up.
#pragma once

int Low(void);
