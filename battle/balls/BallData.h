#pragma once
// Spawn parameters of a ball, given to BallMgr::CreateBall.

struct BallData {
    BallData();  // speedx gets BALL_SPEED_X with a random sign

    float speedx;
    float speedy = 0.0f;
    bool movingCenter = true;  // start with the side entry
    int ballindex = -1;
    float height = 0.0f;        // where the falling kind ends its fast fall
    float OppositeHigh = 7.0f;  // bounce height during OnInit; CreateBall replaces the result
};
